# The program used as a user uses it: the real executable on its own X
# server (Xvfb) against the simulated processor, driven with real X input
# (xdotool) by tst_xsuite, which checks the frames the processor received.
# run_xsuite.sh starts the server and the program (on xcb, whatever
# platform the test run sets) and ends both on every way out.
set(_vx_xsuite ${CMAKE_CURRENT_SOURCE_DIR}/xsuite)
add_executable(tst_xsuite
  ${_vx_xsuite}/tst_xsuite.cpp
  ${_vx_xsuite}/xsuite_frames.cpp ${_vx_xsuite}/xsuite_frames.h
  ${_vx_xsuite}/xsuite_layout.cpp ${_vx_xsuite}/xsuite_layout.h
  ${_vx_xsuite}/xsuite_x11.cpp ${_vx_xsuite}/xsuite_x11.h)
target_include_directories(tst_xsuite PRIVATE ${_vx_xsuite} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(tst_xsuite PRIVATE app vx_resources Qt5::Test)
add_test(NAME xsuite_realinput
         COMMAND bash ${_vx_xsuite}/run_xsuite.sh $<TARGET_FILE:vornexa> $<TARGET_FILE:tst_xsuite>)
set_tests_properties(xsuite_realinput PROPERTIES TIMEOUT 300)
