# Install rules and the Debian package of the desktop app.
#   cmake --install BUILD --prefix PREFIX   PREFIX/bin/kelvanto, its assets in PREFIX/share/kelvanto
#                                           (found beside the program at run time), the menu entry,
#                                           the hicolor icon and the AppStream metadata
#   scripts/package [BUILD]                 the .deb (CPack), in BUILD/package
include(GNUInstallDirs)
set(KV_APP_ID app.kelvanto.Kelvanto)

install(TARGETS kelvanto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT app)
install(DIRECTORY ${KV_GEN_DIR}/art ${KV_GEN_DIR}/sound ${KV_GEN_DIR}/lib1
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvanto COMPONENT app
  PATTERN "README.md" EXCLUDE)
install(FILES ${KV_SRC_ASSETS}/desktop/${KV_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT app)
install(FILES ${KV_SRC_ASSETS}/desktop/${KV_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT app)
install(FILES ${KV_SRC_ASSETS}/art/icon.svg RENAME ${KV_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT app)
install(DIRECTORY ${KV_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT app)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvanto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvanto")
set(CPACK_PACKAGE_CONTACT "The Kelvanto developers <dev@kelvanto.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learning games for children on a bright world map")
set(CPACK_PACKAGE_DESCRIPTION "A friendly robot walks a world map with seven buildings; each opens a short\nlearning game for children (idioms, memory, the twenty-four puzzle, and more).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL app)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries come from what the program really links (dpkg-shlibdeps reads its ELF
# needs); the fonts it opens by path are a dependency of their own, the URL opener a recommendation.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_OUTPUT_FILE_PREFIX package)
include(CPack)
