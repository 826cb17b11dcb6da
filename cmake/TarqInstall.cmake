# What `cmake --install` puts under CMAKE_INSTALL_PREFIX, in the GNU layout:
#   lib/libtarq.so, lib/libtarq_utility.so   the libraries (SONAME and version)
#   lib/tarq/tarq_cplex_interface.so         the solver plug-in, which the
#                                            library finds below its own folder
#   include/tarq_*.h                         the public headers
#   bin/tarq                                 the command-line host
#   lib/cmake/tarq/                          the CMake package: find_package(tarq)
#                                            gives tarq::tarq
# Nothing else has install rules: tests, benchmarks and fuzz targets stay in
# the build tree.
include(CMakePackageConfigHelpers)

set(TARQ_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/tarq)
set(TARQ_INSTALL_PLUGINDIR ${CMAKE_INSTALL_LIBDIR}/${TARQ_PLUGIN_SUBFOLDER})

# Installed programs find the libraries through a run path relative to their
# own file, so the installed tree works wherever the prefix puts it.
file(RELATIVE_PATH tarq_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(tarq tarq_utility PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(tarq_host PROPERTIES INSTALL_RPATH "$ORIGIN/${tarq_bin_to_lib}")

install(TARGETS tarq EXPORT tarqTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS tarq_utility LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS tarq_cplex_interface LIBRARY DESTINATION ${TARQ_INSTALL_PLUGINDIR})
install(TARGETS tarq_host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")

install(EXPORT tarqTargets NAMESPACE tarq:: DESTINATION ${TARQ_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/tarqConfig.cmake.in
  ${PROJECT_BINARY_DIR}/tarqConfig.cmake INSTALL_DESTINATION ${TARQ_INSTALL_CMAKEDIR})
# The SONAME changes with the minor version while the major one is 0, so a
# host asks for a version of the same minor one until 1.0.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(tarq_compatibility SameMinorVersion)
else()
  set(tarq_compatibility SameMajorVersion)
endif()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tarqConfigVersion.cmake
  COMPATIBILITY ${tarq_compatibility})
install(FILES ${PROJECT_BINARY_DIR}/tarqConfig.cmake ${PROJECT_BINARY_DIR}/tarqConfigVersion.cmake
  DESTINATION ${TARQ_INSTALL_CMAKEDIR})
