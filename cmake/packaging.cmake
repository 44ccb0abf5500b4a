# What the installed tree holds beside the programs, and the Debian packages
# made of it with `cpack`: the desktop editor and the terminal editor, each
# with the file checker and the command line for edits, which come in a
# package of their own.

set(QM_APP_ID org.quillmarsh.Prefs)
set(QM_MAINTAINER "The QuillMarsh developers <prefs@quillmarsh.org>")

# The package of each install component.
set(QM_PACKAGE_checker quillmarsh-prefs-check)
set(QM_PACKAGE_desktop quillmarsh-prefs)
set(QM_PACKAGE_terminal quillmarsh-prefs-tui)
set(QM_PACKAGE_cockpit quillmarsh-prefs-cockpit)

# Installs `source` compressed (as Debian keeps man pages and changelogs) as
# `name`.gz in `destination`, with `component`.
function(qm_install_compressed source name destination component)
    set(compressed ${CMAKE_BINARY_DIR}/compressed/${component}/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND gzip -9 -n -c ${source} > ${compressed}
        DEPENDS ${source}
        VERBATIM)
    add_custom_target(compress-${component}-${name} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${destination} COMPONENT ${component})
endfunction()

# The copyright file in Debian's machine-readable form, with the licence
# text of LICENSE: each line indented by one space, an empty one as " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " QM_LICENSE_TEXT " ${license}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)

# A program of `component` with its man page. A stripped install (`cpack`,
# `cmake --install --strip`) also drops the compiler's notes of the
# program, as Debian's own packages do.
function(qm_install_program component program)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/compressed/${component})
    qm_install_compressed(${CMAKE_SOURCE_DIR}/man/${program}.1 ${program}.1
                          ${CMAKE_INSTALL_MANDIR}/man1 ${component})
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()" COMPONENT ${component})
endfunction()

# The package of `component` with its first program, and the changelog and
# the copyright file that every package carries.
function(qm_install_package_files component program)
    set(package ${QM_PACKAGE_${component}})
    qm_install_program(${component} ${program})
    qm_install_compressed(${CMAKE_SOURCE_DIR}/packaging/changelog changelog
                          ${CMAKE_INSTALL_DATADIR}/doc/${package} ${component})
    install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()

qm_install_package_files(checker quillmarsh-prefs-check)
# The command line for edits shares the checker's needs and its users
# (scripts, deploy tools), so it comes in the checker's package.
qm_install_program(checker quillmarsh-prefs-cli)
# With the checker: the page of the file format, and examples to start
# from: a commented file and the deploy steps that check it.
qm_install_compressed(${CMAKE_SOURCE_DIR}/man/quillmarsh.prefs.5 quillmarsh.prefs.5
                      ${CMAKE_INSTALL_MANDIR}/man5 checker)
set(QM_EXAMPLES_DIR ${CMAKE_INSTALL_DATADIR}/doc/${QM_PACKAGE_checker}/examples)
install(FILES docs/examples/quillmarsh.prefs docs/examples/pre-commit-config.yaml
              docs/ansible/deploy-prefs.yml
        DESTINATION ${QM_EXAMPLES_DIR} COMPONENT checker)
install(FILES .pre-commit-hooks.yaml RENAME pre-commit-hooks.yaml
        DESTINATION ${QM_EXAMPLES_DIR} COMPONENT checker)
install(FILES docs/puppet/quillmarsh/manifests/prefs.pp
        DESTINATION ${QM_EXAMPLES_DIR}/puppet/quillmarsh/manifests COMPONENT checker)
if(QM_GUI)
    qm_install_package_files(desktop quillmarsh-prefs)
    install(FILES data/${QM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
            COMPONENT desktop)
    install(FILES data/${QM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
            COMPONENT desktop)
    install(FILES data/${QM_APP_ID}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT desktop)
endif()
if(QM_TUI)
    qm_install_package_files(terminal quillmarsh-prefs-tui)
endif()
if(QM_WEB)
    qm_install_package_files(cockpit quillmarsh-prefs-web)
    # The web console's page, which starts the installed program.
    set(QM_WEB_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}/quillmarsh-prefs-web)
    set(OUTPUT ${CMAKE_BINARY_DIR}/cockpit)
    include(cockpit-page)
    file(GLOB qm_page_sources ${CMAKE_SOURCE_DIR}/data/cockpit/*)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qm_page_sources})
    install(FILES ${OUTPUT}/manifest.json ${OUTPUT}/index.html ${OUTPUT}/quillmarsh.js
            ${OUTPUT}/quillmarsh.css DESTINATION ${CMAKE_INSTALL_DATADIR}/cockpit/quillmarsh
            COMPONENT cockpit)
    # The page is the program's, not documentation.
    install(FILES packaging/lintian/quillmarsh-prefs-cockpit
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT cockpit)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmarsh-prefs)
set(CPACK_PACKAGE_VENDOR "The QuillMarsh developers")
set(CPACK_PACKAGE_CONTACT ${QM_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QM_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# Each package's synopsis is the first line of its description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")

set(CPACK_COMPONENTS_ALL checker)
set(CPACK_DEBIAN_CHECKER_PACKAGE_NAME ${QM_PACKAGE_checker})
set(CPACK_COMPONENT_CHECKER_DESCRIPTION [=[
checker and command line of the preferences of the QuillMarsh web server
quillmarsh-prefs-check reads a preferences file of the QuillMarsh web server
as its preferences editors do, reports the lines they would reject and can
write the file back as their Save would. It suits configuration management
as the validation step of a deployed file. quillmarsh-prefs-cli shows the
preferences as text or JSON and makes every edit of the editors as one
command, for scripts, hosting panels and configuration management.]=])
if(QM_GUI)
    list(APPEND CPACK_COMPONENTS_ALL desktop)
    set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME ${QM_PACKAGE_desktop})
    set(CPACK_COMPONENT_DESKTOP_DESCRIPTION [=[
preferences editor of the QuillMarsh web server
The preferences editor of the QuillMarsh web server reads the server's
preferences file, lets you edit every setting in it (logging, index files,
MIME types, users and their access levels, the DynDNS account, servers with
their virtual hosts and paths) and writes it back without ever leaving a
half-written file behind. This package holds the desktop editor.]=])
    set(CPACK_COMPONENT_DESKTOP_DEPENDS checker)
endif()
if(QM_TUI)
    list(APPEND CPACK_COMPONENTS_ALL terminal)
    set(CPACK_DEBIAN_TERMINAL_PACKAGE_NAME ${QM_PACKAGE_terminal})
    set(CPACK_COMPONENT_TERMINAL_DESCRIPTION [=[
preferences editor of the QuillMarsh web server, in a terminal
The same preferences editor as the desktop one, with the same windows,
commands and file handling, drawn in a terminal for the machines without a
display where the web server runs, reached over SSH. It needs no display
server and no graphics library.]=])
    set(CPACK_COMPONENT_TERMINAL_DEPENDS checker)
endif()
if(QM_WEB)
    list(APPEND CPACK_COMPONENTS_ALL cockpit)
    set(CPACK_DEBIAN_COCKPIT_PACKAGE_NAME ${QM_PACKAGE_cockpit})
    set(CPACK_DEBIAN_COCKPIT_PACKAGE_DEPENDS cockpit-bridge)
    set(CPACK_COMPONENT_COCKPIT_DESCRIPTION [=[
preferences editor of the QuillMarsh web server, in the Cockpit web console
The same preferences editor as the desktop one, with the same windows,
commands and file handling, as a page of the Cockpit web console: log in to
the console, open QuillMarsh Preferences, and edit your own preferences or,
with administrative access, those of a service user. Cockpit gives the
login, the encryption and the reach to other hosts.]=])
    set(CPACK_COMPONENT_COCKPIT_DEPENDS checker)
endif()
include(CPack)
