# Installation and the Debian package. Everything read-only goes under
# share/: what the build tree holds in build/share/ is what is installed.
# A data folder is never part of an installation.
set(QARNET_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/qarnet)

install(TARGETS qarnet qarnet-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QARNET_SHARE_DIR}/zjcj.db DESTINATION ${QARNET_DATA_DESTINATION})
install(DIRECTORY ${QARNET_SHARE_DIR}/resource DESTINATION ${QARNET_DATA_DESTINATION})
install(DIRECTORY ${CMAKE_BINARY_DIR}/share/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/resource/desktop/qarnet.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resource/desktop/qarnet.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the package's changelog, compressed as Debian wants them
# (gzip -n: no time stamp, so that equal sources give equal files).
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(QARNET_COMPRESSED)
foreach(source man/qarnet.1 man/qarnet-cli.1 package/changelog)
    get_filename_component(name ${source} NAME)
    set(output ${CMAKE_BINARY_DIR}/package/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
        COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${PROJECT_SOURCE_DIR}/resource/${source} > ${output}
        DEPENDS ${PROJECT_SOURCE_DIR}/resource/${source} VERBATIM)
    list(APPEND QARNET_COMPRESSED ${output})
endforeach()
add_custom_target(qarnet_compressed_docs ALL DEPENDS ${QARNET_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/package/qarnet.1.gz ${CMAKE_BINARY_DIR}/package/qarnet-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz ${PROJECT_SOURCE_DIR}/resource/package/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qarnet)

# cpack -G DEB (see README): dependencies computed from the binaries by
# dpkg-shlibdeps, plus what is loaded at run time and no binary names: the
# SQLite driver, Qt's translations, a CJK font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qarnet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Qarnet")
set(CPACK_PACKAGE_CONTACT "Qarnet developers <qarnet@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "collecting the records of high-level experts (Chinese desktop application)")
set(CPACK_PACKAGE_DESCRIPTION "Qarnet lets a filling unit collect the records of its high-level experts:
a fifteen-page editor over a local SQLite database, a query window, XML
exchange files between installations and a printable expert sheet. Its
interface is Chinese. The batch tool qarnet-cli runs the exchange and
sheet commands without a window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-translations-l10n, fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
