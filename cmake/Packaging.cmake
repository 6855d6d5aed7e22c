# `cpack -G DEB` in a build folder makes the Debian package of everything `cmake --install`
# installs, under /usr. The dependencies come from dpkg-shlibdeps (which also brings the media
# back end's plugin and the page engine's helper process with their libraries' packages), and
# the MIDI sound font the synthesizer loads.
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
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont | fluid-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
