# The Debian package (`make package`, cpack -G DEB in a Release build): the
# three programs and everything installed under share/. The version is the
# project's; the dependencies are computed from the linked libraries.
install(TARGETS sonarklink-cli sonark-sim RUNTIME DESTINATION bin)
if(TARGET sonarklink)
  install(TARGETS sonarklink RUNTIME DESTINATION bin)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonarklink)
set(CPACK_PACKAGE_VENDOR "Zelvar SA")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion program of the Sonark Lab and Lab+ pulse-velocity instruments")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package's own revision of the program's version (2.4.4.0-1); the
# changelog names the same.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SONARK_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zelvar SA <support@zelvar.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description below the summary; CPack indents its lines and turns
# the empty line into the paragraph mark.
set(CPACK_PACKAGE_DESCRIPTION
    "Sonarklink downloads the measurements stored in a Sonark Lab or Lab+
ultrasonic pulse-velocity instrument over its serial link, shows them with
their waveforms, summarises, exports and prints them, drives the instrument
live and manages its conversion curves.

The package holds the desktop program (sonarklink), the command line
(sonarklink-cli, with JSON output for scripts) and a virtual instrument on a
pseudo-terminal (sonark-sim). Serial ports need the user in the dialout
group.")
include(CPack)
