# The Debian package: scripts/package.sh makes it (a fixture, so that ctest
# alone runs it too), then tests/package/check_package.sh checks its files,
# its desktop entry and metadata, lintian's verdict, and that the program
# taken out of it links to the simulated processor. Not in the sanitizer
# build, whose program is not the one shipped.
if(NOT VORNEXA_SANITIZE)
  string(REPLACE ";" " " _vx_sizes "${VX_ICON_SIZES}")
  set(_vx_pkg_env VX_DEB=${CMAKE_BINARY_DIR}/${VX_DEB_FILE} VX_APP_ID=${VX_APP_ID}
      VX_UDEV_RULES=${VX_UDEV_RULES_PATH} "VX_ICON_SIZES=${_vx_sizes}")
  add_test(NAME package_build COMMAND ${CMAKE_SOURCE_DIR}/scripts/package.sh)
  set_tests_properties(package_build PROPERTIES
    ENVIRONMENT "VORNEXA_BUILD_DIR=${CMAKE_BINARY_DIR};CMAKE_BUILD_PARALLEL_LEVEL=1"
    FIXTURES_SETUP vx_package TIMEOUT 900)
  foreach(check files metadata lintian runs)
    add_test(NAME package_${check}
             COMMAND ${CMAKE_SOURCE_DIR}/tests/package/check_package.sh ${check})
    set_tests_properties(package_${check} PROPERTIES
      ENVIRONMENT "${_vx_pkg_env}" FIXTURES_REQUIRED vx_package TIMEOUT 300)
  endforeach()
endif()
