# What `cmake --install` adds for programs built against the libraries: the public
# headers in one directory, the CMake package Korvane (targets Korvane::atomkit and
# Korvane::kplatform, with the compile options and definitions the headers need) and
# a pkg-config file per library. Every installed path is relative to the prefix, so
# the copy works wherever `--prefix` puts it.
include(CMakePackageConfigHelpers)

set(KORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Korvane)
set(KORVANE_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set_target_properties(korvane_tcl PROPERTIES EXPORT_NAME tcl)
# The package's names also where a parent project builds this one as a subproject.
add_library(Korvane::atomkit ALIAS atomkit)
add_library(Korvane::kplatform ALIAS kplatform)
install(TARGETS kplatform atomkit korvane_tcl EXPORT KorvaneTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The public headers: the library's (h/), the core containers (kcore/h/), the platform
# libraries' (platform/include/<lib>/), the catalogue tables they expand and the
# headers generated from those tables.
file(GLOB KORVANE_PUBLIC_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/h/*.h ${PROJECT_SOURCE_DIR}/h/*.def ${PROJECT_SOURCE_DIR}/kcore/h/*.h ${PROJECT_SOURCE_DIR}/kcore/h/*.def
     ${PROJECT_SOURCE_DIR}/platform/data/*.def)
# The build's stamps of checked tables (*.checked) are no headers.
list(FILTER KPLATFORM_GENERATED_HEADERS EXCLUDE REGEX "\\.checked$")
install(FILES ${KORVANE_PUBLIC_HEADERS} ${KPLATFORM_GENERATED_HEADERS} DESTINATION ${KORVANE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/ DESTINATION ${KORVANE_INSTALL_INCLUDEDIR})

install(EXPORT KorvaneTargets NAMESPACE Korvane:: DESTINATION ${KORVANE_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KorvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KorvaneConfig.cmake INSTALL_DESTINATION ${KORVANE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KorvaneConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KorvaneConfig.cmake ${PROJECT_BINARY_DIR}/KorvaneConfigVersion.cmake
  DESTINATION ${KORVANE_CMAKE_DIR})

# pkg-config files: the prefix is found from the file's own place.
file(RELATIVE_PATH KORVANE_PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" KORVANE_PC_PREFIX "\${pcfiledir}/${KORVANE_PC_PREFIX}")
file(RELATIVE_PATH KORVANE_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH KORVANE_PC_INCLUDEDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_PREFIX}/${KORVANE_INSTALL_INCLUDEDIR})
foreach(lib kplatform atomkit)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${lib}.pc.in ${PROJECT_BINARY_DIR}/${lib}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${lib}.pc DESTINATION ${KORVANE_PKGCONFIG_DIR})
endforeach()
