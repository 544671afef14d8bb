# Installing the desktop game and `make package`: a Debian package built by
# CPack. The layout is the usual one under the prefix (/usr in the package):
#   bin/fourfaces, bin/fourfaces-pack          the game and the pack tool
#   share/fourfaces/                            the content (scenes, art, cast...)
#   share/applications/fourfaces.desktop        the menu entry
#   share/icons/hicolor/*/apps/fourfaces.*      its icons, sizes and scalable
#   share/metainfo/io.github.fourfaces.fourfaces.metainfo.xml
#   share/man/man6/fourfaces.6.gz, share/man/man1/fourfaces-pack.1.gz
#   share/doc/fourfaces/copyright, changelog.gz
# The game looks for its content beside its own program (../share/fourfaces),
# so an installed copy under any prefix, or the build tree, finds its own.

set(FF_VERSION 0.1.0)
set(FF_PKG ${CMAKE_SOURCE_DIR}/tools/package)
include(GNUInstallDirs)

if(TARGET fourfaces)
  install(TARGETS fourfaces RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET fourfaces-pack)
  install(TARGETS fourfaces-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The font files go in only with `make install`: the Debian package depends
# on Debian's fonts-quicksand (the same files), where the game finds them when
# its content has none.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fourfaces
        PATTERN "fonts" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/fonts DESTINATION ${CMAKE_INSTALL_DATADIR}/fourfaces
        COMPONENT bundledfonts)
install(FILES ${FF_PKG}/fourfaces.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FF_PKG}/io.github.fourfaces.fourfaces.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${FF_PKG}/icons/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME fourfaces.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/platform/web/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME fourfaces.svg)
install(FILES ${FF_PKG}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages and the changelog go in compressed, without a time stamp, as
# Debian wants them.
set(FF_GZ_DIR ${CMAKE_BINARY_DIR}/package)
set(FF_GZ)
foreach(pair "fourfaces.6:man6" "fourfaces-pack.1:man1" "changelog:")
  string(REPLACE ":" ";" parts "${pair}")
  list(GET parts 0 src)
  add_custom_command(OUTPUT ${FF_GZ_DIR}/${src}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${FF_GZ_DIR}
                     COMMAND gzip -9nc ${FF_PKG}/${src} > ${FF_GZ_DIR}/${src}.gz
                     DEPENDS ${FF_PKG}/${src} VERBATIM)
  list(APPEND FF_GZ ${FF_GZ_DIR}/${src}.gz)
endforeach()
add_custom_target(fourfaces_package_docs ALL DEPENDS ${FF_GZ})
install(FILES ${FF_GZ_DIR}/fourfaces.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${FF_GZ_DIR}/fourfaces-pack.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${FF_GZ_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fourfaces)
set(CPACK_PACKAGE_VERSION ${FF_VERSION})
set(CPACK_PACKAGE_VENDOR "The Four Faces makers")
set(CPACK_PACKAGE_CONTACT "Four Faces maintainers <maintainers@users.noreply.c-seed-11778d38.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture quiz: drag each name onto its photo")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A picture board shows four photos and, below it, four to six names. Drag\n"
    "each name onto its photo: right names pay coins, wrong ones cost coins and\n"
    "hearts, and a new random board follows every finished one. The game comes\n"
    "with a cast of 240 invented people. fourfaces-pack makes a cast of your\n"
    "own photos.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section for programs in /usr/games, and the
# game lives in /usr/bin like the pack tool beside it.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-quicksand)
# One package of everything but the bundled fonts.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Directories in the package are 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
