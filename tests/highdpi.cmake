# The high-DPI suite once more on X: under an Xvfb server whose resources
# say Xft.dpi 192, with the X pointer's clicks (app/highdpi_xvfb.sh). Not in
# the sanitizer build: there the desktop libraries that Qt's X platform
# loads (D-Bus) leak and the leak checker can stall the exit; the suite runs
# there offscreen.
find_program(VX_XVFB Xvfb)
find_program(VX_XPROP xprop)
if(VX_XVFB AND VX_XPROP AND TARGET tst_tarnexhighdpi AND NOT VORNEXA_SANITIZE)
  add_test(NAME tst_tarnexhighdpi_xvfb
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/app/highdpi_xvfb.sh $<TARGET_FILE:tst_tarnexhighdpi>)
  set_tests_properties(tst_tarnexhighdpi_xvfb PROPERTIES TIMEOUT 300)
endif()
