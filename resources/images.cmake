# The skin images: vx_imagegen (tools/imagegen) draws them into the build tree
# and writes images.qrc, which also lists the style sheets of Theme/; rcc
# turns that into a source of the vx_resources object library. The images
# are redrawn whenever the tool is rebuilt; rcc runs again when the .qrc or
# a style sheet changes.
set(VX_IMAGES_DIR ${CMAKE_CURRENT_BINARY_DIR}/images)
set(VX_IMAGES_QRC ${VX_IMAGES_DIR}/images.qrc)
set(VX_IMAGES_CPP ${VX_IMAGES_DIR}/qrc_images.cpp)
file(GLOB_RECURSE VX_THEME_STATIC CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Theme/*)

add_custom_command(
  OUTPUT ${VX_IMAGES_QRC}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:vx_imagegen> ${VX_IMAGES_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/Theme
  DEPENDS vx_imagegen ${VX_THEME_STATIC}
  COMMENT "Drawing the skin images"
  VERBATIM)

add_custom_command(
  OUTPUT ${VX_IMAGES_CPP}
  COMMAND Qt5::rcc -name images -o ${VX_IMAGES_CPP} ${VX_IMAGES_QRC}
  DEPENDS ${VX_IMAGES_QRC} ${VX_THEME_STATIC}
  COMMENT "Embedding the skin images"
  VERBATIM)

set_source_files_properties(${VX_IMAGES_CPP} PROPERTIES
  GENERATED TRUE SKIP_AUTOMOC ON SKIP_AUTOUIC ON SKIP_AUTORCC ON)
vx_add_resource_source(${VX_IMAGES_CPP})
