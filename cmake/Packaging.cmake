# The Debian package of the IDE: the installation folder under one prefix
# (/opt/zeltmicro, laid out as the build writes build/dist/: IDE/, Cfg/, INC/,
# Doc/), the programs on the PATH through relative links in /usr/bin (the IDE
# through a script that gives each user a writable program folder), the
# desktop entry, the file types, the icons and the manual pages.
#
#   cmake --build build --target package        the .deb in build/
#   ./tools/dev/setup.sh package                the same, with the PDF manual
#   cmake --install build --prefix ROOT         the same tree below ROOT
#
# Every destination is relative to the prefix, which is "/" in the package.

set(ZELT_PACKAGE_FOLDER "opt/zeltmicro")
set(ZELT_PACKAGE_PROGRAMS ZELTM16 ZELTM16Asm pemsim-run vboard)

# ---------------------------------------------------------------- the folder
# The programs and libraries: every target that zelt_install_to_ide placed in
# IDE/. The libraries are loaded with dlopen by file name, so they keep it.
get_property(ide_targets GLOBAL PROPERTY ZELT_IDE_TARGETS)
install(TARGETS ${ide_targets}
    RUNTIME DESTINATION "${ZELT_PACKAGE_FOLDER}/IDE"
    LIBRARY DESTINATION "${ZELT_PACKAGE_FOLDER}/IDE"
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The generated data files are written afresh into the package rather than
# copied from build/dist/, where running the IDE rewrites Global.ini.
install(CODE "
    execute_process(
        COMMAND \"${CMAKE_COMMAND}\" -DCHIPS=${CMAKE_SOURCE_DIR}/dist/chips.tsv
                \"-DOUT=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZELT_PACKAGE_FOLDER}\"
                -DVERSION=${PROJECT_VERSION} -P \"${CMAKE_SOURCE_DIR}/dist/GenerateDistFiles.cmake\"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR \"the installation folder's data files could not be written\")
    endif()")

# The manual, when the build made it (doc/CMakeLists.txt).
install(DIRECTORY "${ZELT_DIST_DIR}/Doc/" DESTINATION "${ZELT_PACKAGE_FOLDER}/Doc" OPTIONAL)

# The example projects, to copy and build (the manual's getting started).
install(DIRECTORY "${CMAKE_SOURCE_DIR}/examples/" DESTINATION usr/share/doc/zeltmicro-ide/examples
    FILES_MATCHING PATTERN "*.zpj" PATTERN "*.asm" PATTERN "*.inc" PATTERN "*.lcd")

# ---------------------------------------------------------------- the PATH
foreach(program IN LISTS ZELT_PACKAGE_PROGRAMS)
    if(NOT TARGET ${program})
        continue()
    endif()
    if(program STREQUAL "ZELTM16")
        # The IDE writes its settings into its program folder, so each user
        # runs it from a folder of their own (see the script).
        install(PROGRAMS "${CMAKE_SOURCE_DIR}/dist/linux/ZELTM16.sh" DESTINATION usr/bin RENAME ZELTM16)
        continue()
    endif()
    # Relative, so that the tree works wherever it is unpacked.
    install(CODE "
        set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/bin\")
        file(MAKE_DIRECTORY \"\${bin}\")
        file(CREATE_LINK \"../../${ZELT_PACKAGE_FOLDER}/IDE/${program}\" \"\${bin}/${program}\" SYMBOLIC)")
endforeach()

# ---------------------------------------------------------------- the desktop
install(FILES "${CMAKE_SOURCE_DIR}/dist/linux/zeltm16.desktop" DESTINATION usr/share/applications)
install(FILES "${CMAKE_SOURCE_DIR}/dist/linux/zeltm16.xml" DESTINATION usr/share/mime/packages)

if(TARGET zelt-icons)
    set(icon_folder "${CMAKE_BINARY_DIR}/icons")
    add_custom_command(
        OUTPUT "${icon_folder}/stamp"
        COMMAND zelt-icons "${icon_folder}"
        COMMAND "${CMAKE_COMMAND}" -E touch "${icon_folder}/stamp"
        DEPENDS zelt-icons
        COMMENT "Drawing the application icon"
        VERBATIM)
    add_custom_target(zelt_icons ALL DEPENDS "${icon_folder}/stamp")
    install(DIRECTORY "${icon_folder}/" DESTINATION usr/share/icons/hicolor FILES_MATCHING PATTERN "*.png")
endif()

# ---------------------------------------------------------------- manual pages
# Written from each program's --help, in English (the programs' texts follow
# the locale).
find_program(ZELT_HELP2MAN help2man)
if(ZELT_HELP2MAN)
    set(ZELT_MAN_SUMMARY_ZELTM16 "IDE for the ZELTMicro 8-bit microcontrollers")
    set(ZELT_MAN_SUMMARY_ZELTM16Asm "assembler front end for the ZELTMicro microcontrollers")
    set(ZELT_MAN_SUMMARY_pemsim-run "run a program on the ZELTMicro instruction-set simulator")
    set(ZELT_MAN_SUMMARY_vboard "virtual emulator board and OTP writer for the ZELTMicro microcontrollers")
    set(man_pages "")
    foreach(program IN LISTS ZELT_PACKAGE_PROGRAMS)
        if(NOT TARGET ${program})
            continue()
        endif()
        set(page "${CMAKE_BINARY_DIR}/man/${program}.1")
        add_custom_command(
            OUTPUT "${page}.gz"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/man"
            COMMAND "${CMAKE_COMMAND}" -E env LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
                    "${ZELT_HELP2MAN}" --no-info --no-discard-stderr --section=1
                    --version-string=${PROJECT_VERSION} "--name=${ZELT_MAN_SUMMARY_${program}}"
                    --output=${page} $<TARGET_FILE:${program}>
            COMMAND gzip -9nf "${page}"
            DEPENDS ${program}
            COMMENT "Writing the manual page of ${program}"
            VERBATIM)
        list(APPEND man_pages "${page}.gz")
    endforeach()
    add_custom_target(zelt_man_pages ALL DEPENDS ${man_pages})
    install(FILES ${man_pages} DESTINATION usr/share/man/man1)
endif()

# ---------------------------------------------------------------- the .deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeltmicro-ide)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR ZELTMicro)
set(CPACK_PACKAGE_CONTACT "ZELTMicro IDE developers <ide@zeltmicro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "IDE for the ZELTMicro 8-bit microcontrollers")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps assembler projects, edits them with colouring, bookmarks and breakpoints, builds them\n"
    "with the assembler front end over gpasm and leads from its messages to the source, and\n"
    "debugs on an instruction-set simulator, an emulator board (USB or serial) or an OTP writer.\n"
    "Includes the command-line simulator runner, the virtual board and the manual in English\n"
    "and Simplified Chinese.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' dependencies come from what the binaries link; the assembler
# engine is a program, so it is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gputils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_SOURCE_DIR}/dist/linux/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
