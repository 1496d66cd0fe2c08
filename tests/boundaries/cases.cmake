# The boundary check on the fixture: each case checks one file of it, which keeps the rules or
# breaks the one the expected text names.
set(boundary_check ${CMAKE_COMMAND} -D ZORVA_BUILD_SUBSYSTEMS=${CMAKE_BINARY_DIR}/subsystems.cmake
    -D ZORVA_SUBSYSTEMS=${CMAKE_CURRENT_SOURCE_DIR}/boundaries/subsystems.cmake)

function(boundary_case name file expected)
  add_test(NAME boundaries_${name} COMMAND ${boundary_check} -D ZORVA_ONLY=${file}
           -P ${PROJECT_SOURCE_DIR}/cmake/CheckBoundaries.cmake)
  set_tests_properties(boundaries_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endfunction()

set(kept "files kept them")
#             name                      file                           expected
boundary_case(window_uses_a_facade      upper/U_Janela.cpp             "${kept}")
boundary_case(window_uses_its_framework lower/U_Interna.cpp            "${kept}")
boundary_case(service_uses_facades      upper/services/Operacao.cpp    "${kept}")
boundary_case(service_uses_routines     lower/services/Calculo.cpp     "${kept}")
boundary_case(private_header            upper/U_Privado.cpp            "\"Calculo.h\", which is private to 'lower': include its facade \"Lower.h\"")
boundary_case(direction_not_declared    lower/U_Sobe.cpp               "\"Upper.h\": 'lower' may not use 'upper' \\(it may use: none")
boundary_case(service_own_window        lower/services/Janela.cpp      "\"U_Interna.h\" \\(lower/U_Interna.h\\), a window's header: a service folder includes no window")
boundary_case(service_ui_seam           lower/services/Seam.cpp        "\"ui/UiSeam.h\" \\(platform/ui/UiSeam.h\\), a window's header: a service folder")
boundary_case(service_framework_form    lower/services/Forma.cpp       "\"U_Forma.h\" \\(framework/U_Forma.h\\), a window's header: a service folder")
boundary_case(service_qt_widgets        lower/services/Qt.cpp          "<QDialog>, a header of Qt's windows: a service folder builds on Qt Core")
boundary_case(facade_with_a_window      side/Side.h                    "\"U_Lado.h\" \\(side/U_Lado.h\\), a window's header: a facade includes no window")
boundary_case(framework_uses_business   framework/U_Forma.cpp          "\"Lower.h\" of the subsystem 'lower': the form framework")
