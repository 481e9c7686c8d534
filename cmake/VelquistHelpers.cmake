# Compile settings every target of ours shares.
add_library(velquist_settings INTERFACE)
target_compile_options(velquist_settings INTERFACE -Wall -Wextra -Wpedantic -Werror)
target_compile_definitions(velquist_settings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
if(VELQUIST_SANITIZE)
    target_compile_options(velquist_settings INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(velquist_settings INTERFACE -fsanitize=address,undefined)
endif()

# velquist_add_test(<name> [WINDOW_MANAGER] SOURCES <files...> [LIBS <targets...>])
# One test program per behaviour area, run headless with a Japanese locale; with WINDOW_MANAGER
# on a private X display under openbox instead, where windows get real frames (skipped when the
# desktop tools are missing, except on CI).
function(velquist_add_test name)
    cmake_parse_arguments(ARG "WINDOW_MANAGER" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE velquist_test_support velquist_qt_test ${ARG_LIBS} velquist_settings)
    set(kind CORE)
    foreach(lib IN LISTS ARG_LIBS)
        if(lib MATCHES "^velquist_(ui|app|ui_test_support)$")
            set(kind WIDGETS)
        elseif(lib MATCHES "^velquist_export" AND kind STREQUAL "CORE")
            set(kind GUI)
        endif()
    endforeach()
    velquist_precompile(${name} ${kind} TEST)
    # A test's classes are moc'ed into its own source: the generated file that gathers the rest
    # is empty, and loading the precompiled headers for it would cost more than it compiles.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    set(locale "LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8;ASAN_OPTIONS=detect_leaks=0")
    if(ARG_WINDOW_MANAGER)
        add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/ui/run_with_window_manager.sh
                                      $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;${locale}"
                                                 SKIP_RETURN_CODE 77 TIMEOUT 120)
    else()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${locale}"
                                                 TIMEOUT 600)
    endif()
endfunction()

# velquist_layer(<target> PCH <CORE|GUI|WIDGETS> FOLDERS <folders of src...> [USES <lower layers...>]
#                [PRIVATE <libs...>])
# One library per floor of the code. Its public include root holds links to its own folders
# only, so "store/X.h" is found in a files source because velquist_files uses velquist_store,
# and a header of a higher or sideways floor is not found at all.
function(velquist_layer target)
    cmake_parse_arguments(ARG "" "PCH" "FOLDERS;USES;PRIVATE" ${ARGN})
    add_library(${target} STATIC)
    set(root ${CMAKE_BINARY_DIR}/layers/${target})
    file(MAKE_DIRECTORY ${root})
    foreach(folder IN LISTS ARG_FOLDERS)
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${ARG_USES} velquist_settings PRIVATE ${ARG_PRIVATE})
    velquist_precompile(${target} ${ARG_PCH})
endfunction()
