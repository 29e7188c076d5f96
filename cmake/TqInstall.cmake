# The project's CMake package TolvexCore: every installed library joins the export set
# TolvexCoreTargets and is found by consumers as TolvexCore::<export name>.
set(TQ_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TolvexCore)
# Sources that each consuming binary compiles itself (the allocator unit).
set(TQ_INSTALL_SOURCEDIR ${CMAKE_INSTALL_DATADIR}/TolvexCore)

# tq_install_library(<target> [HEADERS <dir>])
# Installs a library of the package: a shared library gets the project's VERSION and SOVERSION
# (its plain name stays as a link), and the headers under <dir>, each in the folder of its library
# (<dir>/<library>/), go to include/, which is the consumer's include folder as <dir> is in the build
# tree: a header is included by its library's name, "tqutil/exception.h".
function(tq_install_library target)
  cmake_parse_arguments(I "" "HEADERS" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type STREQUAL "SHARED_LIBRARY")
    # Libraries of the package find each other in the folder they are installed into.
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                               INSTALL_RPATH "$ORIGIN")
  endif()
  target_compile_features(${target} ${scope} cxx_std_${CMAKE_CXX_STANDARD})
  if(I_HEADERS)
    cmake_path(ABSOLUTE_PATH I_HEADERS BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    target_include_directories(${target} ${scope}
      $<BUILD_INTERFACE:${I_HEADERS}>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    install(DIRECTORY ${I_HEADERS}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
  endif()
  install(TARGETS ${target} EXPORT TolvexCoreTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Writes the package files into lib/cmake/TolvexCore/; called once, after every library.
function(tq_install_package)
  include(CMakePackageConfigHelpers)
  install(EXPORT TolvexCoreTargets NAMESPACE TolvexCore:: DESTINATION ${TQ_PACKAGE_DIR})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TolvexCoreConfig.cmake.in
    ${PROJECT_BINARY_DIR}/TolvexCoreConfig.cmake INSTALL_DESTINATION ${TQ_PACKAGE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/TolvexCoreConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/TolvexCoreConfig.cmake ${PROJECT_BINARY_DIR}/TolvexCoreConfigVersion.cmake
                ${PROJECT_SOURCE_DIR}/cmake/TqJdk.cmake
          DESTINATION ${TQ_PACKAGE_DIR})
endfunction()
