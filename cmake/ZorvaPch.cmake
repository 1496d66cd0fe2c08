# Precompiled headers: the Qt, standard and test headers nearly every source includes are parsed
# once for the whole build instead of once per source. Only outside headers go in, so a change of
# our own headers never rebuilds a precompiled header. There are three, each made by a target of
# its own that compiles nothing else and is never linked, and reused by every target of its kind
# (one precompiled header is large: one per kind, not one per target):
#
#   zorva_precompile(<target> CORE|WIDGETS|TESTS)
# CORE for what builds on Qt Core alone (platform_base, routines, service folders); WIDGETS for
# the windows' side; TESTS adds GoogleTest and libpq.
option(ZORVA_PCH "Use precompiled headers" ON)

set(ZORVA_PCH_CORE
  <QString> <QStringList> <QVariant> <QList> <QMap> <QHash> <QDate> <QDateTime> <QObject>
  <QByteArray> <QFile> <QDir> <QFileInfo> <QRegularExpression> <QScopeGuard> <QPointer>
  <functional> <memory> <vector> <string> <map> <optional> <algorithm>)
set(ZORVA_PCH_WIDGETS ${ZORVA_PCH_CORE}
  <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QCheckBox> <QComboBox>
  <QGroupBox> <QTabWidget> <QVBoxLayout> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QPainter>
  <QTableView> <QAbstractTableModel>)
set(ZORVA_PCH_TESTS ${ZORVA_PCH_WIDGETS} <gtest/gtest.h> <libpq-fe.h> <QTemporaryDir> <QProcess>)

if(ZORVA_PCH)
  set(ZORVA_PCH_LINKS_CORE Qt6::Core Qt6::Network PostgreSQL::PostgreSQL)
  set(ZORVA_PCH_LINKS_WIDGETS ${ZORVA_PCH_LINKS_CORE} Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::SerialPort)
  set(ZORVA_PCH_LINKS_TESTS ${ZORVA_PCH_LINKS_WIDGETS} GTest::gtest)
  file(WRITE ${CMAKE_BINARY_DIR}/zorva_pch.cpp "// the precompiled headers' own source: nothing to compile\n")
endif()

function(zorva_precompile target kind)
  if(NOT ZORVA_PCH)
    return()
  endif()
  string(TOLOWER ${kind} lower)
  set(pch zorva_pch_${lower})
  if(NOT TARGET ${pch})
    if(kind STREQUAL "TESTS")
      find_package(GTest REQUIRED)
    endif()
    add_library(${pch} OBJECT ${CMAKE_BINARY_DIR}/zorva_pch.cpp)
    set_target_properties(${pch} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${pch} PRIVATE ${ZORVA_PCH_LINKS_${kind}})
    target_precompile_headers(${pch} PRIVATE ${ZORVA_PCH_${kind}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()
