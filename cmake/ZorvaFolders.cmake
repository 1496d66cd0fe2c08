# Subsystems, their folders and the libraries that carry them.
#
# A subsystem is a folder of the layout (cattle/billing, cattle/purchase, ...) declared once, in
# the table of the top CMakeLists.txt, with its facade and the subsystems it may use:
#
#   zorva_subsystem(<name> <folder> [FACADE <header>] [USES <name>...])
#
# The facade is the one header of the subsystem that others include: the services and the window
# openings they may call (a subsystem no other uses has none). Every other header of the
# subsystem is private to it. A folder of the
# subsystem compiles with its own subsystem's folders and the facades of the subsystems it uses
# on its include path, nothing else of theirs; cmake/CheckBoundaries.cmake checks the includes
# and names the rule an include breaks (the build runs it, and so does the test suite).
#
# A subsystem's folders:
#   zorva_business_folder(<target> <deliverable>...)  a window folder: the subsystem's folder or a
#       subfolder of it; builds on the platform and the form framework;
#   zorva_service_folder(<target> <deliverable>...)   its service folder, <folder>/services: the
#       operations, with no window; builds on platform_base and framework_routines only, so it
#       does not link Qt Widgets and no window folder is on its include path.
#
# A deliverable is one plug-in library. What it carries is gathered in two interface targets:
#   <deliverable>_headers  the include folders of all its folders, plus frame, framework and
#                          platform: what the library's entry points, and its tests, compile with;
#   <deliverable>_windows  the objects of all its folders, plus the headers: what the plug-in, and
#                          any test or benchmark of its windows, links.
# Folders are object libraries that link nothing themselves: every object meets every other at
# the one link step of the library (or test program). A subsystem below another that opens one of
# its windows declares the opening in its own facade, and the subsystem above defines it there.

set(ZORVA_FACADES_DIR ${CMAKE_BINARY_DIR}/facades)

function(zorva_subsystem name folder)
  cmake_parse_arguments(arg "" "FACADE" "USES" ${ARGN})
  get_property(known GLOBAL PROPERTY ZORVA_SUBSYSTEMS)
  if(name IN_LIST known)
    message(FATAL_ERROR "zorva_subsystem(${name}): declared twice")
  endif()
  set_property(GLOBAL APPEND PROPERTY ZORVA_SUBSYSTEMS ${name})
  set_property(GLOBAL PROPERTY ZORVA_SUBSYSTEM_${name}_FOLDER ${folder})
  set_property(GLOBAL PROPERTY ZORVA_SUBSYSTEM_${name}_FACADE ${arg_FACADE})
  set_property(GLOBAL PROPERTY ZORVA_SUBSYSTEM_${name}_USES "${arg_USES}")
  # The facade alone, in a folder of its own, for the include paths of the subsystems that use it.
  file(MAKE_DIRECTORY ${ZORVA_FACADES_DIR}/${name})
  if(arg_FACADE)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${arg_FACADE} ${ZORVA_FACADES_DIR}/${name}/${arg_FACADE} SYMBOLIC)
  endif()
endfunction()

# After the table: every name used is declared, and no subsystem reaches itself again through the
# ones it uses.
function(zorva_check_subsystems)
  get_property(subsystems GLOBAL PROPERTY ZORVA_SUBSYSTEMS)
  foreach(s IN LISTS subsystems)
    get_property(uses GLOBAL PROPERTY ZORVA_SUBSYSTEM_${s}_USES)
    foreach(u IN LISTS uses)
      if(NOT u IN_LIST subsystems)
        message(FATAL_ERROR "zorva_subsystem(${s}): uses '${u}', which is not declared")
      endif()
      get_property(facade GLOBAL PROPERTY ZORVA_SUBSYSTEM_${u}_FACADE)
      if(NOT facade)
        message(FATAL_ERROR "zorva_subsystem(${s}): uses '${u}', which has no facade")
      endif()
    endforeach()
    set(reached ${uses})
    set(path_${s} ${s})
    set(queue ${uses})
    foreach(u IN LISTS uses)
      set(path_${u} "${s} -> ${u}")
    endforeach()
    while(queue)
      list(POP_FRONT queue current)
      if(current STREQUAL s)
        message(FATAL_ERROR "Subsystems in a circle: ${path_${current}}. One of them must declare in its "
                            "facade what it needs and let the other define it.")
      endif()
      get_property(next GLOBAL PROPERTY ZORVA_SUBSYSTEM_${current}_USES)
      foreach(n IN LISTS next)
        if(n STREQUAL s OR NOT n IN_LIST reached)
          list(APPEND reached ${n})
          list(APPEND queue ${n})
          set(path_${n} "${path_${current}} -> ${n}")
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()

# The subsystem whose folder holds the current source folder (the longest one), or a failure.
function(zorva_folder_subsystem out)
  file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  get_property(subsystems GLOBAL PROPERTY ZORVA_SUBSYSTEMS)
  set(best "")
  set(best_length 0)
  foreach(s IN LISTS subsystems)
    get_property(folder GLOBAL PROPERTY ZORVA_SUBSYSTEM_${s}_FOLDER)
    string(LENGTH "${folder}" n)
    if((here STREQUAL folder OR here MATCHES "^${folder}/") AND n GREATER best_length)
      set(best ${s})
      set(best_length ${n})
    endif()
  endforeach()
  if(NOT best)
    message(FATAL_ERROR "${here}: no subsystem holds this folder; declare it with zorva_subsystem in CMakeLists.txt")
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

function(zorva_deliverable name)
  add_library(${name}_headers INTERFACE)
  target_link_libraries(${name}_headers INTERFACE frame framework platform)
  add_library(${name}_windows INTERFACE)
  target_link_libraries(${name}_windows INTERFACE ${name}_headers)
endfunction()

# The folder's own sources (a plug-in's Entries.cpp stays with the plug-in), its include folder
# offered to the deliverables, and the object library when it has sources (set in `out`, empty
# when it has none).
function(zorva_folder_objects target out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/Entries\\.cpp$")
  foreach(deliverable IN LISTS ARGN)
    target_include_directories(${deliverable}_headers INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
  endforeach()
  if(NOT sources)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  add_library(${target} OBJECT ${sources})
  foreach(deliverable IN LISTS ARGN)
    # (an object library's list also names its precompiled header, which is no object to link)
    target_link_libraries(${deliverable}_windows INTERFACE ${target}
                          "$<FILTER:$<TARGET_OBJECTS:${target}>,EXCLUDE,\\.gch$>")
  endforeach()
  set(${out} ${target} PARENT_SCOPE)
endfunction()

# The facades of the subsystems `subsystem` uses, and their service folders (what a facade may
# include of its own subsystem), on the target's include path.
function(zorva_facades_of target subsystem)
  get_property(uses GLOBAL PROPERTY ZORVA_SUBSYSTEM_${subsystem}_USES)
  foreach(u IN LISTS uses)
    get_property(folder GLOBAL PROPERTY ZORVA_SUBSYSTEM_${u}_FOLDER)
    target_include_directories(${target} PRIVATE ${ZORVA_FACADES_DIR}/${u})
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/services)
      target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/${folder}/services)
    endif()
  endforeach()
endfunction()

# zorva_business_folder(<target> <deliverable>...)
# Declares the current folder as a window folder of its subsystem, carried by the given
# deliverables. A folder without sources yet declares nothing but its include folder.
function(zorva_business_folder target)
  if(NOT ARGN)
    message(FATAL_ERROR "zorva_business_folder(${target}): name the deliverables that carry it")
  endif()
  get_filename_component(name ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(name STREQUAL "services")
    message(FATAL_ERROR "zorva_business_folder(${target}): a services folder is declared with zorva_service_folder")
  endif()
  zorva_folder_subsystem(subsystem)
  zorva_folder_objects(${target} objects ${ARGN})
  if(NOT objects)
    return()
  endif()
  target_link_libraries(${target} PUBLIC framework platform)
  zorva_precompile(${target} WIDGETS)
  # Every folder of its own subsystem (its services too), then the facades it may use.
  get_property(folder GLOBAL PROPERTY ZORVA_SUBSYSTEM_${subsystem}_FOLDER)
  file(GLOB_RECURSE own_headers ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  set(own_folders ${PROJECT_SOURCE_DIR}/${folder})
  foreach(h IN LISTS own_headers)
    get_filename_component(d ${h} DIRECTORY)
    list(APPEND own_folders ${d})
  endforeach()
  list(REMOVE_DUPLICATES own_folders)
  target_include_directories(${target} PRIVATE ${own_folders})
  zorva_facades_of(${target} ${subsystem})
endfunction()

# zorva_service_folder(<target> <deliverable>...)
# Declares the current folder, <subsystem folder>/services, as the subsystem's service folder.
function(zorva_service_folder target)
  if(NOT ARGN)
    message(FATAL_ERROR "zorva_service_folder(${target}): name the deliverables that carry it")
  endif()
  zorva_folder_subsystem(subsystem)
  get_property(folder GLOBAL PROPERTY ZORVA_SUBSYSTEM_${subsystem}_FOLDER)
  if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL ${PROJECT_SOURCE_DIR}/${folder}/services)
    message(FATAL_ERROR "zorva_service_folder(${target}): the service folder of '${subsystem}' is ${folder}/services")
  endif()
  zorva_folder_objects(${target} objects ${ARGN})
  if(NOT objects)
    return()
  endif()
  target_link_libraries(${target} PUBLIC platform_base framework_routines)
  zorva_precompile(${target} CORE)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${ZORVA_FACADES_DIR}/${subsystem})
  zorva_facades_of(${target} ${subsystem})
endfunction()

# Writes what cmake/CheckBoundaries.cmake needs to know of the subsystems, and runs the check as
# a step of the build: it runs again whenever a source of the checked folders changes.
function(zorva_boundary_check)
  get_property(subsystems GLOBAL PROPERTY ZORVA_SUBSYSTEMS)
  set(text "# Written by the configure step (cmake/ZorvaFolders.cmake).\n")
  string(APPEND text "set(ZB_ROOT \"${PROJECT_SOURCE_DIR}\")\n")
  string(APPEND text "set(ZB_SUBSYSTEMS \"${subsystems}\")\n")
  set(service_folders)
  set(checked_globs)
  foreach(s IN LISTS subsystems)
    get_property(folder GLOBAL PROPERTY ZORVA_SUBSYSTEM_${s}_FOLDER)
    get_property(facade GLOBAL PROPERTY ZORVA_SUBSYSTEM_${s}_FACADE)
    get_property(uses GLOBAL PROPERTY ZORVA_SUBSYSTEM_${s}_USES)
    string(APPEND text "set(ZB_${s}_FOLDER \"${folder}\")\nset(ZB_${s}_FACADE \"${facade}\")\n"
                       "set(ZB_${s}_USES \"${uses}\")\n")
    list(APPEND service_folders ${folder}/services)
    list(APPEND checked_globs ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  set(qt_window_headers)
  foreach(module Gui Widgets PrintSupport)
    get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(d IN LISTS dirs)
      if(d MATCHES "/Qt${module}$")
        list(APPEND qt_window_headers ${d})
      endif()
    endforeach()
  endforeach()
  list(TRANSFORM PLATFORM_BASE_PARTS PREPEND platform/ OUTPUT_VARIABLE base_folders)
  list(TRANSFORM PLATFORM_WIDGET_PARTS PREPEND platform/ OUTPUT_VARIABLE window_folders)
  string(APPEND text "set(ZB_SERVICE_FOLDERS \"${service_folders}\")\n"
                     "set(ZB_BASE_FOLDERS \"${base_folders};framework/routines\")\n"
                     "set(ZB_WINDOW_FOLDERS \"${window_folders};framework;frame\")\n"
                     "set(ZB_PLATFORM_BASE_PARTS \"${PLATFORM_BASE_PARTS}\")\n"
                     "set(ZB_PLATFORM_WIDGET_PARTS \"${PLATFORM_WIDGET_PARTS}\")\n"
                     "set(ZB_QT_WINDOW_HEADERS \"${qt_window_headers}\")\n")
  file(WRITE ${CMAKE_BINARY_DIR}/subsystems.cmake "${text}")

  file(GLOB_RECURSE checked CONFIGURE_DEPENDS ${checked_globs} ${PROJECT_SOURCE_DIR}/framework/*.h
       ${PROJECT_SOURCE_DIR}/framework/*.cpp ${PROJECT_SOURCE_DIR}/frame/*.h ${PROJECT_SOURCE_DIR}/frame/*.cpp)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/boundaries.checked
    COMMAND ${CMAKE_COMMAND} -D ZORVA_SUBSYSTEMS=${CMAKE_BINARY_DIR}/subsystems.cmake
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckBoundaries.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/boundaries.checked
    DEPENDS ${checked} ${PROJECT_SOURCE_DIR}/cmake/CheckBoundaries.cmake ${CMAKE_BINARY_DIR}/subsystems.cmake
    COMMENT "Checking the includes against the subsystems' boundaries"
    VERBATIM)
  add_custom_target(boundaries ALL DEPENDS ${CMAKE_BINARY_DIR}/boundaries.checked)
endfunction()
