# What makes a build cheaper without changing what it builds: a compiler cache when one is
# installed (a rebuild of the same sources then costs a lookup), and lld when the compiler can use
# it (it links a test program with its debug information in a quarter of the time of ld.bfd).
find_program(VELQUIST_CCACHE ccache)
if(VELQUIST_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VELQUIST_CCACHE})
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VELQUIST_HAS_LLD)
if(VELQUIST_HAS_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers: Qt's and the standard library's headers are parsed once per floor
# instead of once per source file (a test program's source compiles in less than half the
# time). Only with g++: it falls back to the plain headers where a precompiled one does not fit,
# while clang refuses such a file outright, and the clang build (the fuzzers) is small anyway.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(VELQUIST_PRECOMPILE ON)
else()
    set(VELQUIST_PRECOMPILE OFF)
endif()
set(VELQUIST_PCH_CORE
    <algorithm> <functional> <memory> <optional> <string> <utility> <vector>
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
    <QString> <QStringList>)
set(VELQUIST_PCH_GUI ${VELQUIST_PCH_CORE} <QColor> <QFont> <QPainter>)
set(VELQUIST_PCH_WIDGETS ${VELQUIST_PCH_GUI}
    <QApplication> <QCalendarWidget> <QCheckBox> <QComboBox> <QDialog> <QKeyEvent> <QLabel>
    <QLineEdit> <QMessageBox> <QPlainTextEdit> <QPushButton> <QRadioButton> <QTreeWidget>
    <QWidget>)
set(VELQUIST_PCH_TEST <QSignalSpy> <QTemporaryDir> <QTest>)

# Qt Test for the tests, without the two definitions its CMake target adds: each folder's own
# source and build paths, for QFINDTESTDATA, which no test uses. With them, every folder of tests
# would need precompiled headers of its own.
add_library(velquist_qt_test INTERFACE)
target_link_libraries(velquist_qt_test INTERFACE $<TARGET_FILE:Qt6::Test> Qt6::Core)
target_include_directories(velquist_qt_test SYSTEM INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(velquist_qt_test INTERFACE QT_TESTLIB_LIB)

# velquist_precompile(<target> <CORE|GUI|WIDGETS> [TEST])
# Gives the target the precompiled headers of its kind. They are made once, by a target of their
# own that has only the definitions Qt's libraries add (g++ refuses a precompiled header made
# with a definition that the source file lacks).
function(velquist_precompile target kind)
    if(NOT VELQUIST_PRECOMPILE)
        return()
    endif()
    set(key VELQUIST_PCH_OWNER_${kind}${ARGN})
    get_property(owner GLOBAL PROPERTY ${key})
    if(NOT owner)
        string(TOLOWER "velquist_pch_${kind}${ARGN}" owner)
        set(empty ${CMAKE_BINARY_DIR}/velquist_pch_empty.cpp)
        file(CONFIGURE OUTPUT ${empty} CONTENT "// The precompiled headers' own translation unit.\n")
        add_library(${owner} OBJECT ${empty})
        set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
        set(libraries Qt6::Core)
        if(kind STREQUAL "GUI")
            set(libraries Qt6::Gui)
        elseif(kind STREQUAL "WIDGETS")
            set(libraries Qt6::Widgets)
        endif()
        set(headers ${VELQUIST_PCH_${kind}})
        if(ARGN STREQUAL "TEST")
            list(APPEND libraries velquist_qt_test)
            list(APPEND headers ${VELQUIST_PCH_TEST})
        endif()
        target_link_libraries(${owner} PRIVATE ${libraries} velquist_settings)
        target_precompile_headers(${owner} PRIVATE ${headers})
        set_property(GLOBAL PROPERTY ${key} ${owner})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()
