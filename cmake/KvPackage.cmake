# Install rules and the Debian packages: the desktop app (component "app") and the leaderboard
# server with its systemd unit (component "rankd").
#   cmake --install BUILD --prefix PREFIX   PREFIX/bin/kelvanto, its assets in PREFIX/share/kelvanto
#                                           (found beside the program at run time), the menu entry,
#                                           the hicolor icon and the AppStream metadata
#   scripts/package [BUILD]                 kelvanto_<version>_amd64.deb and
#                                           kelvanto-rankd_<version>_amd64.deb (CPack), in BUILD/package
include(GNUInstallDirs)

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

# The server's files are only part of its package (some have absolute paths under /etc, which a
# plain install into a prefix must not touch).
set(KV_RANKD_PKG ${CMAKE_SOURCE_DIR}/server/package)
set(KV_RANKD_GEN ${CMAKE_BINARY_DIR}/server/package)
configure_file(${KV_RANKD_PKG}/kelvanto-rankd.8 ${KV_RANKD_GEN}/kelvanto-rankd.8 @ONLY)
add_custom_command(OUTPUT ${KV_RANKD_GEN}/kelvanto-rankd.8.gz ${KV_RANKD_GEN}/README.md.gz
  COMMAND gzip -9nc ${KV_RANKD_GEN}/kelvanto-rankd.8 > ${KV_RANKD_GEN}/kelvanto-rankd.8.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/server/README.md > ${KV_RANKD_GEN}/README.md.gz
  DEPENDS ${KV_RANKD_GEN}/kelvanto-rankd.8 ${CMAKE_SOURCE_DIR}/server/README.md VERBATIM)
add_custom_target(kv_rankd_package_files ALL DEPENDS ${KV_RANKD_GEN}/kelvanto-rankd.8.gz ${KV_RANKD_GEN}/README.md.gz)
install(TARGETS kelvanto-rankd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT rankd EXCLUDE_FROM_ALL)
install(FILES ${KV_RANKD_PKG}/kelvanto-rankd.service DESTINATION lib/systemd/system COMPONENT rankd EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/server/rankd.conf.example RENAME rankd.conf DESTINATION /etc/kelvanto
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ COMPONENT rankd EXCLUDE_FROM_ALL)
install(FILES ${KV_RANKD_GEN}/kelvanto-rankd.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT rankd EXCLUDE_FROM_ALL)
install(FILES ${KV_RANKD_PKG}/copyright ${KV_RANKD_GEN}/README.md.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvanto-rankd COMPONENT rankd EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvanto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvanto")
set(CPACK_PACKAGE_CONTACT "The Kelvanto developers <dev@kelvanto.app>")
# No package-wide summary: each package's description starts with its own.
set(CPACK_DEBIAN_APP_DESCRIPTION "learning games for children on a bright world map\nA friendly robot walks a world map with seven buildings; each opens a short\nlearning game for children (idioms, memory, the twenty-four puzzle, and more).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL app rankd)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries come from what each program really links (dpkg-shlibdeps reads its ELF
# needs); the fonts the app opens by path are a dependency of their own, the URL opener a recommendation.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_APP_PACKAGE_NAME kelvanto)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION games)
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_RANKD_PACKAGE_NAME kelvanto-rankd)
set(CPACK_DEBIAN_RANKD_PACKAGE_SECTION net)
set(CPACK_DEBIAN_RANKD_DESCRIPTION "leaderboard server of the Kelvanto learning games\nKeeps players, scores, rank lists, cloud saves and achievements for the Kelvanto\napp over its encrypted protocol, in SQLite or in PostgreSQL with Redis, with an\noperator's console. Runs as a hardened systemd service (kelvanto-rankd.service).")
set(CPACK_DEBIAN_RANKD_PACKAGE_CONTROL_EXTRA
  ${KV_RANKD_PKG}/conffiles ${KV_RANKD_PKG}/postinst ${KV_RANKD_PKG}/prerm ${KV_RANKD_PKG}/postrm)
set(CPACK_DEBIAN_RANKD_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX package)
include(CPack)
