# Helpers shared by the components' CMakeLists.

# Puts a program or shared library into the installation folder's IDE/ and
# stamps it with the version that FileVersionText() reads back.
function(zelt_install_to_ide target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${ZELT_IDE_DIR}"
        LIBRARY_OUTPUT_DIRECTORY "${ZELT_IDE_DIR}")
    zelt_stamp_version(${target})
    # cmake/Packaging.cmake installs every target listed here.
    set_property(GLOBAL APPEND PROPERTY ZELT_IDE_TARGETS ${target})
endfunction()

function(zelt_stamp_version target)
    set(stamp "${CMAKE_BINARY_DIR}/generated/FileVersionStamp.cpp")
    if(NOT EXISTS "${stamp}")
        file(WRITE "${stamp}"
            "// Generated: the marker FileVersionText() finds in a program file.\n"
            "extern \"C\" __attribute__((used, visibility(\"hidden\"))) const char zeltFileVersionStamp[] =\n"
            "    \"@@ZELT-FILE-VERSION@@${PROJECT_VERSION}@@\";\n")
    endif()
    target_sources(${target} PRIVATE "${stamp}")
endfunction()

# Shared libraries of the system export only the names they list.
function(zelt_hide_symbols target)
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# A GoogleTest program registered with CTest. Tests find the installation
# folder through ZELT_DIST_DIR and the sources through ZELT_SOURCE_DIR. The
# shared main (tests/TestMain.cpp) sets the offscreen platform and English
# itself. A hang fails with the program's name after TIMEOUT seconds (300 by
# default: far above what a program takes on a busy 2-core machine).
function(zelt_add_gtest name)
    if(NOT ZELT_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(NOT TARGET zelt_test_main)
        add_library(zelt_test_main STATIC "${CMAKE_SOURCE_DIR}/tests/TestMain.cpp")
        target_link_libraries(zelt_test_main PUBLIC GTest::gtest)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PRIVATE GTest::gtest zelt_test_main ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        ZELT_DIST_DIR="${ZELT_DIST_DIR}"
        ZELT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ZELT_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=")
endfunction()

# A libFuzzer target over one file reader; built only with -DZELT_FUZZ=ON and
# clang. tools/dev/setup runs each for a few seconds in CI.
function(zelt_add_fuzzer name)
    if(NOT ZELT_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    # Every fuzzer also grows some inputs into large files of the same form,
    # up to -max_len (tests/fuzz/LargeInputMutator.cpp).
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/LargeInputMutator.cpp)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
    add_dependencies(zelt_fuzzers ${name})
endfunction()

# A component's Simplified Chinese translation: the .ts file beside its
# sources, compiled to .qm and embedded below :/i18n/, where the IDE installs
# every *_zh_CN.qm it finds. Refresh a .ts file with
#   lupdate -no-obsolete -locations none -I . <component folder> -ts <file>
function(zelt_add_translation target ts_file)
    qt_add_lrelease(${target} TS_FILES ${ts_file} QM_FILES_OUTPUT_VARIABLE qm_files)
    qt_add_resources(${target} ${target}_translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${qm_files})
endfunction()

# A component's pictures: every icons/*.svg beside its CMakeLists.txt as a
# resource below :/icons/, and each of them drawn by zelt-bake-icons at the
# sizes the window draws it at when it starts, as uncompressed resources the
# program reads in place (ide/commands/BakedPicture.h). Commands are drawn
# at 16x16, or 32x32 on a screen of twice the density; BAKE "<regex>=WxH[,WxH...]"
# gives the pictures whose whole name matches the regular expression other sizes.
#   zelt_add_icons(zelt_shell BAKE "logo=20x20,40x40")
function(zelt_add_icons target)
    cmake_parse_arguments(ARG "" "" "BAKE" ${ARGN})
    file(GLOB svgs RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS icons/*.svg)
    qt_add_resources(${target} ${target}_icons PREFIX /icons BASE icons FILES ${svgs})
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/baked_icons")
    set(pictures)
    set(baked)
    foreach(svg IN LISTS svgs)
        get_filename_component(name "${svg}" NAME_WE)
        set(sizes "16x16,32x32")
        foreach(rule IN LISTS ARG_BAKE)
            string(REGEX MATCH "^(.*)=([0-9x,]+)$" matched "${rule}")
            if(NOT matched)
                message(FATAL_ERROR "zelt_add_icons: not <regex>=WxH[,WxH...]: ${rule}")
            endif()
            set(rule_sizes "${CMAKE_MATCH_2}")
            if(name MATCHES "^(${CMAKE_MATCH_1})$")
                set(sizes "${rule_sizes}")
            endif()
        endforeach()
        list(APPEND pictures "${CMAKE_CURRENT_SOURCE_DIR}/${svg}=${sizes}")
        string(REPLACE "," ";" size_list "${sizes}")
        foreach(size IN LISTS size_list)
            list(APPEND baked "${folder}/${name}.${size}.argb")
        endforeach()
    endforeach()
    if(NOT baked)
        return()
    endif()
    add_custom_command(OUTPUT ${baked}
        COMMAND zelt-bake-icons "${folder}" ${pictures}
        DEPENDS zelt-bake-icons ${svgs}
        COMMENT "Baking the pictures of ${target}"
        VERBATIM)
    # Stored as they are: the program wraps the pixels without a copy or zlib.
    qt_add_resources(${target} ${target}_baked_icons PREFIX /icons BASE "${folder}"
        FILES ${baked} OPTIONS --no-compress)
endfunction()

# The Qt Widgets headers every window, dialog and pane includes, compiled once
# into one precompiled header that the IDE's libraries and the GUI test
# programs reuse: parsing them took most of each such file's compile time.
# The host library exists only to build the header; every user must compile
# with the same flags, which the build's global options give them all.
function(zelt_use_qt_precompiled_headers)
    if(NOT TARGET zelt_qt_pch)
        find_package(Qt6 REQUIRED COMPONENTS Widgets)
        add_library(zelt_qt_pch STATIC "${CMAKE_SOURCE_DIR}/cmake/QtPrecompiled.cpp")
        target_link_libraries(zelt_qt_pch PRIVATE Qt6::Widgets)
        target_precompile_headers(zelt_qt_pch PRIVATE
            <QAction> <QApplication> <QCheckBox> <QComboBox> <QCoreApplication> <QDialog>
            <QDialogButtonBox> <QDir> <QDockWidget> <QEvent> <QFile> <QFileDialog> <QFileInfo>
            <QGridLayout> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu>
            <QMessageBox> <QObject> <QPainter> <QPushButton> <QString> <QTimer> <QVBoxLayout>
            <QWidget>
            <functional> <map> <memory> <string> <vector>)
    endif()
    foreach(target IN LISTS ARGN)
        target_precompile_headers(${target} REUSE_FROM zelt_qt_pch)
    endforeach()
endfunction()
