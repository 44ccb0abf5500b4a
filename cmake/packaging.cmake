# What the installed tree holds beside the programs, and the Debian package
# made of it with `cpack`.

set(QM_APP_ID org.quillmarsh.Prefs)
set(QM_MAINTAINER "The QuillMarsh developers <prefs@quillmarsh.org>")

# Installs `source` compressed (as Debian keeps man pages and changelogs) as
# `name`.gz in `destination`.
function(qm_install_compressed source name destination)
    set(compressed ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND gzip -9 -n -c ${source} > ${compressed}
        DEPENDS ${source}
        VERBATIM)
    add_custom_target(compress-${name} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${destination})
endfunction()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/compressed)
if(QM_GUI)
    install(FILES data/${QM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/${QM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES data/${QM_APP_ID}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    qm_install_compressed(${CMAKE_SOURCE_DIR}/man/quillmarsh-prefs.1 quillmarsh-prefs.1
                          ${CMAKE_INSTALL_MANDIR}/man1)
endif()
qm_install_compressed(${CMAKE_SOURCE_DIR}/man/quillmarsh-prefs-check.1 quillmarsh-prefs-check.1
                      ${CMAKE_INSTALL_MANDIR}/man1)
qm_install_compressed(${CMAKE_SOURCE_DIR}/packaging/changelog changelog ${CMAKE_INSTALL_DOCDIR})

# The copyright file in Debian's machine-readable form, with the licence
# text of LICENSE: each line indented by one space, an empty one as " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " QM_LICENSE_TEXT " ${license}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A stripped install (`cpack`, `cmake --install --strip`) also drops the
# compiler's notes, as Debian's own packages do.
set(QM_PROGRAMS quillmarsh-prefs-check)
if(QM_GUI)
    list(APPEND QM_PROGRAMS quillmarsh-prefs)
endif()
foreach(program ${QM_PROGRAMS})
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmarsh-prefs)
set(CPACK_PACKAGE_VENDOR "The QuillMarsh developers")
set(CPACK_PACKAGE_CONTACT ${QM_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QM_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "preferences editor of the QuillMarsh web server")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
The preferences editor of the QuillMarsh web server reads the server's
preferences file, lets you edit every setting in it (logging, index files,
MIME types, users and their access levels, the DynDNS account, servers with
their virtual hosts and paths) and writes it back without ever leaving a
half-written file behind.

The package holds the desktop editor and quillmarsh-prefs-check, which reads a
preferences file, reports the lines the editor would reject and can write it
back as the editor's Save would.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
