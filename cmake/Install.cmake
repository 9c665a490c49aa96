# What `cmake --install` lays out, and the Debian package CPack makes of it:
#   bin/                                  the programs a user starts (koventa, tervona, koventa-web)
#   lib/koventa/                          the demonstration data generator (koventa-datagen)
#   share/koventa/                        templates, Helpmac.txt, ekatte/, starter/
#                                         (installed by their own folders' lists)
#   share/koventa/manual/                the user's manual in HTML (docs/manual), for "Помощ" and F1
#   share/koventa/server/                 the server's set-up script and its backup timer
#   share/koventa/web/                    the web service's settings example and reverse-proxy snippet
#   share/applications, share/icons/...   a menu entry and an icon for each program
#   share/man/man1/                       a manual page for each program in bin/, made from its --help
#   share/doc/koventa/                    copyright, changelog, deployment.md, web.md
#   /etc/koventa/                         koventa.ini and Owners.ini, the package's configuration files
#   /lib/systemd/system/                  the web service's unit (not enabled)
# The programs look for their files in ~/.local/share/koventa, /etc/koventa, then ../share/koventa
# beside their bin/ folder.

set(KOVENTA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(KOVENTA_SYSTEMD_UNIT_DIR "/lib/systemd/system" CACHE PATH "Where the web service's unit is installed")
# Who the package names as its maintainer: the municipality's IT person who builds it
# (cmake -DKOVENTA_MAINTAINER="Name <address>"), else Debian's own DEBFULLNAME and DEBEMAIL.
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  if(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(koventa_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    set(koventa_default_maintainer "$ENV{DEBEMAIL}")
  endif()
else()
  set(koventa_default_maintainer "Koventa developers <koventa@koventa.invalid>")
endif()
set(KOVENTA_MAINTAINER "${koventa_default_maintainer}" CACHE STRING "The Debian package's maintainer: Name <address>")
if(NOT KOVENTA_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "KOVENTA_MAINTAINER must read \"Name <user@host.domain>\", not \"${KOVENTA_MAINTAINER}\"")
endif()

# The server side: set-up script, nightly backup service and timer (docs/deployment.md).
install(PROGRAMS scripts/server-setup.sh DESTINATION share/koventa/server)
install(FILES ${KOVENTA_PACKAGING_DIR}/systemd/koventa-backup.service ${KOVENTA_PACKAGING_DIR}/systemd/koventa-backup.timer
  DESTINATION share/koventa/server)
install(FILES docs/deployment.md docs/web.md DESTINATION share/doc/koventa)
# The manual the program opens: beside its templates, not in share/doc, which a system may leave out.
install(DIRECTORY ${KOVENTA_DATA_DIR}/manual DESTINATION share/koventa)

# The package's copyright and changelog, as Debian keeps them.
set(KOVENTA_DEB_VERSION "${PROJECT_VERSION}")
set(koventa_doc_dir ${CMAKE_BINARY_DIR}/packaging/doc)
configure_file(${KOVENTA_PACKAGING_DIR}/debian/changelog.in ${koventa_doc_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${koventa_doc_dir}/changelog.gz
  COMMAND gzip -9nf -k ${koventa_doc_dir}/changelog
  DEPENDS ${koventa_doc_dir}/changelog VERBATIM)
add_custom_target(koventa_package_docs ALL DEPENDS ${koventa_doc_dir}/changelog.gz)
install(FILES ${koventa_doc_dir}/changelog.gz ${KOVENTA_PACKAGING_DIR}/debian/copyright DESTINATION share/doc/koventa)
# lintian's remarks that were looked into, each with its reason in the file.
install(FILES ${KOVENTA_PACKAGING_DIR}/debian/koventa.lintian-overrides DESTINATION share/lintian/overrides
        RENAME koventa)

# A manual page for a program, made by help2man from the program's own --help (and the
# sections of packaging/man/<name>.h2m), so that the two never tell different things.
find_program(KOVENTA_HELP2MAN help2man)
set(koventa_man_dir ${CMAKE_BINARY_DIR}/packaging/man)
function(koventa_manual_page target summary)
  if(NOT KOVENTA_HELP2MAN)
    return()
  endif()
  set(page ${koventa_man_dir}/${target}.1)
  set(sections ${KOVENTA_PACKAGING_DIR}/man/${target}.h2m)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${koventa_man_dir}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
      ${KOVENTA_HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION} --name=${summary}
      --include=${sections} --output=${page} $<TARGET_FILE:${target}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${target} ${sections} VERBATIM)
  add_custom_target(${target}_manual_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION share/man/man1)
endfunction()

# A program a user starts, with its manual page, menu entry and icon
# (packaging/<name>.desktop, packaging/icons/<name>.svg).
function(koventa_install_desktop_program target summary)
  install(TARGETS ${target} RUNTIME DESTINATION bin)
  koventa_manual_page(${target} "${summary}")
  install(FILES ${KOVENTA_PACKAGING_DIR}/${target}.desktop DESTINATION share/applications)
  install(FILES ${KOVENTA_PACKAGING_DIR}/icons/${target}.svg DESTINATION share/icons/hicolor/scalable/apps)
endfunction()

# Run once every folder has been added, so that programs added later in the
# top-level list (tervona, koventa-web) are seen.
function(koventa_install_programs)
  koventa_install_desktop_program(koventa "municipal register of licences, permits and certificates")
  # A demonstration and test tool, not a user's command: koventa --local-start --demo finds it.
  install(TARGETS koventa-datagen RUNTIME DESTINATION lib/koventa)
  # The scanning program, started by koventa and from the menu.
  if(TARGET tervona)
    koventa_install_desktop_program(tervona "scans the pages of Koventa's documents")
  endif()
  # The web service: its binary, its manual page and the unit it is deployed with (docs/web.md).
  if(TARGET koventa-web)
    install(TARGETS koventa-web RUNTIME DESTINATION bin)
    koventa_manual_page(koventa-web "public register of Koventa's issued documents on the web")
    install(FILES ${CMAKE_SOURCE_DIR}/web/deploy/koventa-web.service DESTINATION ${KOVENTA_SYSTEMD_UNIT_DIR})
    install(FILES ${CMAKE_SOURCE_DIR}/web/deploy/web.conf ${CMAKE_SOURCE_DIR}/web/deploy/nginx-koventa-web.conf
      DESTINATION share/koventa/web)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL koventa_install_programs)

# ------------------------------------------------------------------ the Debian package
set(CPACK_PACKAGE_NAME koventa)
set(CPACK_PACKAGE_VENDOR "Koventa")
set(CPACK_PACKAGE_CONTACT "${KOVENTA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KOVENTA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "municipal register of licences, permits and certificates")
# The synopsis is the summary above; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Koventa keeps a municipality's register of applications for licences,
permits and certificates: the applications with their attachments and fees,
the decisions and issued documents under outgoing numbers, the objects,
owners and operators, notification letters, annual sums and payments, the
year's closing, reports, and documents printed from RTF templates. The clerks
work in Bulgarian, on a Firebird database on their own computer or shared on
the municipality's server.
.
The package also holds the scanning program Tervona, the public register on
the web (koventa-web), the server's set-up script with its nightly backup,
and the national classifier of settlements (EKATTE).")
set(CPACK_PACKAGE_INSTALL_DIRECTORY koventa)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://koventa.invalid")
# The settings under /etc are the administrator's: dpkg keeps changed ones on upgrade.
set(koventa_conffiles ${CMAKE_BINARY_DIR}/packaging/conffiles)
file(WRITE ${koventa_conffiles} "${KOVENTA_MUNICIPALITY_DIR}/koventa.ini\n${KOVENTA_MUNICIPALITY_DIR}/Owners.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${koventa_conffiles})
# The shared libraries (Qt, the Firebird client, libsodium, libxlsxwriter, freexl, libqrencode,
# libtiff, SANE) are read from the programs themselves.
find_program(KOVENTA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KOVENTA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# What the programs load or run beside their linked libraries: the embedded engine
# for a local database and gbak for backups; the linked libraries themselves only
# when they could not be read from the programs.
set(KOVENTA_DEB_DEPENDS "firebird3.0-server-core, firebird3.0-utils")
if(NOT KOVENTA_DPKG_SHLIBDEPS)
  string(APPEND KOVENTA_DEB_DEPENDS ", libfbclient2, libqt6core6, libqt6gui6, libqt6widgets6, libqt6network6, "
    "libqt6printsupport6, libqt6charts6, libsodium23, libxlsxwriter4, libfreexl1, libqrencode4, libtiff6, libsane1")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${KOVENTA_DEB_DEPENDS}")
# Documents open in LibreOffice; Qt's own dialogs speak Bulgarian with its translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-writer, qt6-translations-l10n")
# The server's side of a shared installation.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")
include(CPack)
