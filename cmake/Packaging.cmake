# `cpack -G DEB` in a build folder makes tidewire_<version>_<arch>.deb from the install rules. The
# dependencies come from the shared libraries the programs link, so they follow the build machine's
# Debian release rather than a list kept by hand.
include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tidewire
  RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidewire)
set(CPACK_PACKAGE_VENDOR "The Tidewire developers")
set(CPACK_PACKAGE_CONTACT "The Tidewire developers <dev@tidewire.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline news-feed reader")
set(CPACK_PACKAGE_DESCRIPTION
  "Tidewire subscribes to RSS and Atom channels grouped in categories, downloads them
by hand or on a timer, and shows them offline with their images, linked pages and
podcasts. The package holds the reader, tidewire, and tidewire-cli, a headless
companion for scripts and cron.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Links and podcasts leave the reader through xdg-open; without it they do not open, but the rest
# of the reader works.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
