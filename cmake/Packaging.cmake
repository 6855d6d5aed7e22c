# `cpack -G DEB` in a build folder makes the Debian package of everything `cmake --install`
# installs, under /usr. The shared-library dependencies come from dpkg-shlibdeps; the rest are
# what the player loads at run time: the media back end's plugin, the page engine's helper
# process and the MIDI sound font.
set(CPACK_PACKAGE_NAME vellacort-jigsaw)
set(CPACK_PACKAGE_VENDOR "Vellacort")
set(CPACK_PACKAGE_CONTACT "Vellacort Jigsaw developers <jigsaw@vellacort.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Jigsaw-puzzle game: put photographs back together, piece by piece")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6multimedia6, libqt6webenginecore6-bin, timgm6mb-soundfont | fluid-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
