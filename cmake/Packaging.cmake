# The Debian package. `make deb`, or `cpack -G DEB` in a build folder after a build, makes
# parvela_<version>_amd64.deb: the program and parvela-tables, the desktop entry with its icons, the
# AppStream data, the manual pages and the user guide. The targets' own CMakeLists install their
# outputs; what belongs to the package alone is installed here.
include(GNUInstallDirs)

# Directories made by installing must not take the builder's umask (lintian checks them).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Where the installed launcher finds the program, beside its data (see scripts/parvela).
# Not CMAKE_INSTALL_LIBDIR: that turns multiarch under /usr, and the launcher looks in lib/parvela.
set(PARVELA_INSTALL_PROGRAMDIR lib/parvela)
set(PARVELA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/parvela)
set(PARVELA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/parvela)
set(PARVELA_APP_ID org.parvela.Parvela)

set(parvela_package_dir ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${parvela_package_dir})

# Debian keeps manual pages and the changelog compressed, without a time stamp in the gzip header.
set(parvela_compressed)
foreach(source docs/man/parvela.1 docs/man/parvela-tables.1 packaging/changelog.in)
  get_filename_component(name ${source} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  configure_file(${PROJECT_SOURCE_DIR}/${source} ${parvela_package_dir}/${name} @ONLY)
  add_custom_command(
    OUTPUT ${parvela_package_dir}/${name}.gz
    COMMAND gzip -9nf -k ${name}
    DEPENDS ${parvela_package_dir}/${name}
    WORKING_DIRECTORY ${parvela_package_dir}
    VERBATIM)
  list(APPEND parvela_compressed ${parvela_package_dir}/${name}.gz)
endforeach()

# The program icon in the freedesktop sizes, made from the drawn 128-pixel picture.
find_program(PARVELA_CONVERT convert REQUIRED)
set(parvela_icon_sizes 16 22 24 32 48 64)
set(parvela_icons)
foreach(size ${parvela_icon_sizes})
  set(icon ${parvela_package_dir}/icons/${size}x${size}/parvela.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${parvela_package_dir}/icons/${size}x${size}
    COMMAND ${PARVELA_CONVERT} ${PROJECT_SOURCE_DIR}/resources/images/parvela.png -strip -resize
            ${size}x${size} PNG32:${icon}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/images/parvela.png
    VERBATIM)
  list(APPEND parvela_icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(package_files ALL DEPENDS ${parvela_compressed} ${parvela_icons})

install(FILES ${PROJECT_SOURCE_DIR}/resources/images/parvela.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/parvela.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${PARVELA_APP_ID}.metainfo.xml
               ${parvela_package_dir}/${PARVELA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${parvela_package_dir}/${PARVELA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${parvela_package_dir}/parvela.1.gz ${parvela_package_dir}/parvela-tables.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${parvela_package_dir}/changelog.gz
        DESTINATION ${PARVELA_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parvela)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Parvela developers <parvela@parvela.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "office registry for incoming and outgoing documents")
set(CPACK_PACKAGE_DESCRIPTION
    "Parvela keeps an office registry: clerks register every incoming and\n\
outgoing document into numbered registration books, keep partners and code\n\
lists, follow deadlines, discard documents when their retention period is\n\
over, print, export, back up and scan paper. All data stays in dBase tables\n\
in the user's data folder, readable by other tools. The program speaks\n\
Hungarian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries come from the binaries; what Qt loads as plugins, and the fonts the reports draw with,
# no binary names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-image-formats-plugins")
include(CPack)
