# What `cmake --install` lays out, and the Debian package CPack makes of it:
#   bin/                                  the programs
#   share/koventa/                        templates, Owners.ini, Helpmac.txt, koventa.ini, ekatte/
#                                         (installed by their own folders' lists)
#   share/koventa/server/                 the server's set-up script and its backup timer
#   share/applications, share/icons/...   a menu entry and an icon for each program
# The programs look for their files in ../share/koventa beside their bin/ folder.

set(KOVENTA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# The server side: set-up script, nightly backup service and timer (docs/deployment.md).
install(PROGRAMS scripts/server-setup.sh DESTINATION share/koventa/server)
install(FILES ${KOVENTA_PACKAGING_DIR}/systemd/koventa-backup.service ${KOVENTA_PACKAGING_DIR}/systemd/koventa-backup.timer
  DESTINATION share/koventa/server)
install(FILES docs/deployment.md DESTINATION share/doc/koventa)

# A program and its menu entry and icon (packaging/<name>.desktop, packaging/icons/<name>.svg).
function(koventa_install_desktop_program target)
  install(TARGETS ${target} RUNTIME DESTINATION bin)
  install(FILES ${KOVENTA_PACKAGING_DIR}/${target}.desktop DESTINATION share/applications)
  install(FILES ${KOVENTA_PACKAGING_DIR}/icons/${target}.svg DESTINATION share/icons/hicolor/scalable/apps)
endfunction()

# Run once every folder has been added, so that programs added later in the
# top-level list (tervona, koventa-web) are seen.
function(koventa_install_programs)
  koventa_install_desktop_program(koventa)
  install(TARGETS koventa-datagen RUNTIME DESTINATION bin)
  # The scanning program, started by koventa and from the menu.
  if(TARGET tervona)
    koventa_install_desktop_program(tervona)
  endif()
  # The web service: its binary, and the unit and reverse-proxy snippet it is deployed with.
  if(TARGET koventa-web)
    install(TARGETS koventa-web RUNTIME DESTINATION bin)
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/web/deploy)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/web/deploy/ DESTINATION share/koventa/web)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL koventa_install_programs)

# ------------------------------------------------------------------ the Debian package
set(CPACK_PACKAGE_NAME koventa)
set(CPACK_PACKAGE_VENDOR "Koventa")
set(CPACK_PACKAGE_CONTACT "Koventa <koventa@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Municipal register of licences, permits and certificates")
set(CPACK_PACKAGE_DESCRIPTION "Koventa keeps a municipality's register of applications, issued licences, permits \
and certificates, their objects, operators and annual sums, on a Firebird database shared by the clerks' \
workstations. The package also holds the scanning program, the data generator and the server's set-up script.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY koventa)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://koventa.invalid")
# The shared libraries (Qt, the Firebird client, libsodium, libxlsxwriter, freexl, libqrencode,
# libtiff, SANE ...) are read from the programs themselves.
find_program(KOVENTA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KOVENTA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# What the programs load or run beside their linked libraries: the embedded engine
# for a local database and gbak for backups; the linked libraries themselves only
# when they could not be read from the programs.
set(KOVENTA_DEB_DEPENDS "firebird3.0-server-core, firebird3.0-utils")
if(NOT KOVENTA_DPKG_SHLIBDEPS)
  string(APPEND KOVENTA_DEB_DEPENDS ", libfbclient2, libqt6gui6, libqt6widgets6, libqt6network6, libqt6printsupport6, "
    "libsodium23, libxlsxwriter4, libfreexl1, libqrencode4, libtiff6, libjpeg62-turbo, libpng16-16, libsane1")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${KOVENTA_DEB_DEPENDS}")
# Documents open in LibreOffice; Qt's own dialogs speak Bulgarian with its translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-writer, qt6-translations-l10n")
# The server's side of a shared installation.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")
include(CPack)
