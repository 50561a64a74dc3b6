# Install rules: the libraries, their public headers under include/picklist/, the CMake package
# (tui:: targets, version file), the pkg-config files, the demonstration program, and the
# Debian package made from them by cpack.
include(CMakePackageConfigHelpers)

set(tui_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${PROJECT_NAME})
get_property(tui_modules GLOBAL PROPERTY TUI_MODULES)
# The system libraries that the modules link privately: a consumer links them too when the
# modules are static; shared modules bring them along, and no public header includes theirs.
if(BUILD_SHARED_LIBS)
  set(tui_pkg_dependencies)
  set(tui_debian_dependencies)
else()
  get_property(tui_pkg_dependencies GLOBAL PROPERTY TUI_PKG_DEPENDENCIES)
  get_property(tui_debian_dependencies GLOBAL PROPERTY TUI_DEBIAN_DEPENDENCIES)
endif()

foreach(module ${tui_modules})
  install(TARGETS tui_${module} EXPORT ${PROJECT_NAME}Targets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${module}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${PROJECT_NAME}
          FILES_MATCHING PATTERN "*.h"
          PATTERN internal EXCLUDE)  # headers of the project's own programs and tests only
endforeach()
install(TARGETS tui_toolkit EXPORT ${PROJECT_NAME}Targets)
install(EXPORT ${PROJECT_NAME}Targets NAMESPACE tui:: DESTINATION ${tui_cmake_dir})

configure_package_config_file(cmake/config.cmake.in
                              ${PROJECT_BINARY_DIR}/${PROJECT_NAME}Config.cmake
                              INSTALL_DESTINATION ${tui_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/${PROJECT_NAME}ConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/${PROJECT_NAME}Config.cmake
              ${PROJECT_BINARY_DIR}/${PROJECT_NAME}ConfigVersion.cmake
        DESTINATION ${tui_cmake_dir})

# pkg-config: the prefix is found from the file's own place, so the files move with the tree.
file(RELATIVE_PATH tui_pc_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" tui_pc_prefix ${tui_pc_prefix})
set(tui_pc_requires)
foreach(dependency ${tui_pkg_dependencies})
  string(REGEX REPLACE "^[^=]*=" "" pcmodule ${dependency})
  list(APPEND tui_pc_requires ${pcmodule})
endforeach()
list(JOIN tui_pc_requires ", " tui_pc_requires)
configure_file(cmake/picklist.pc.in ${PROJECT_BINARY_DIR}/${PROJECT_NAME}.pc @ONLY)
configure_file(cmake/picklist-testkit.pc.in ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-testkit.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${PROJECT_NAME}.pc ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-testkit.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(TUI_BUILD_DEMO)
  install(TARGETS picklist-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The installed programs find the shared libraries beside them, wherever the tree is put.
if(BUILD_SHARED_LIBS)
  file(RELATIVE_PATH tui_libdir_from_bindir /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  foreach(program picklist-demo picklist-cmd)
    if(TARGET ${program})
      set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/${tui_libdir_from_bindir}")
    endif()
  endforeach()
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "picklist developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the shared libraries of the programs and modules
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)  # the shlibs file and the ldconfig trigger
list(JOIN tui_debian_dependencies ", " CPACK_DEBIAN_PACKAGE_DEPENDS)  # static modules' links
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
include(CPack)
