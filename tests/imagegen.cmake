# The PNG writer of the image generator, tested on its own.
add_executable(tst_pngwriter ${CMAKE_SOURCE_DIR}/tests/tools/tst_pngwriter.cpp
               ${CMAKE_SOURCE_DIR}/tools/imagegen/PngWriter.cpp)
target_include_directories(tst_pngwriter PRIVATE ${CMAKE_SOURCE_DIR}/tools/imagegen)
target_link_libraries(tst_pngwriter PRIVATE Qt5::Gui Qt5::Test)
add_test(NAME tst_pngwriter COMMAND tst_pngwriter)
set_tests_properties(tst_pngwriter PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
