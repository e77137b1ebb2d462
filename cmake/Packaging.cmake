# CPack: `cpack` in a build folder (or scripts/package) makes a .deb on Linux
# and a zip on Windows of what packaging/CMakeLists.txt installs. The .deb's
# runtime dependencies come from the libraries the programs link
# (dpkg-shlibdeps, from dpkg-dev), its version from project().

set(CPACK_PACKAGE_NAME vellicor)
set(CPACK_PACKAGE_VENDOR "Vellicor")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vellicor developers <developers@vellicor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "reorders G-code strokes so that the rapid travel between them gets shorter")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Vellicor reorders the strokes of a pen-plotter, laser or CNC G-code program\n"
      "so that the tool-up travel between them gets shorter, while every line the\n"
      "machine cuts stays exactly as it was. The package holds the desktop program\n"
      "vellicor and the command-line tool vellicor-cli.")
  if(TARGET vellicor)
    # The window opens through a Qt platform plugin, which no linked library
    # names, so dpkg-shlibdeps cannot find it.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  endif()
endif()

include(CPack)
