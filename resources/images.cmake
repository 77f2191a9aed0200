# The skin images: vx_imagegen (tools/imagegen) draws them into the build tree
# and writes images.qrc, which also lists the style sheets of Theme/; rcc
# turns that into a source of the vx_resources object library. The images
# are redrawn whenever the tool is rebuilt or a file is added to or removed
# from Theme/; rcc runs again when the .qrc or a style sheet changes. The
# rcc source holds a static initializer, which runs because vx_resources is an
# object library linked straight into the program and the tests.
set(VX_IMAGES_DIR ${CMAKE_CURRENT_BINARY_DIR}/images)
set(VX_IMAGES_QRC ${VX_IMAGES_DIR}/images.qrc)
file(GLOB_RECURSE VX_THEME_STATIC CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Theme/*)
# The list of static files, rewritten only when it changes, so that removing
# or adding a file under Theme/ writes the .qrc again.
set(VX_THEME_LIST ${VX_IMAGES_DIR}/static-files.txt)
string(REPLACE ";" "\n" _vx_theme_text "${VX_THEME_STATIC}")
if(EXISTS ${VX_THEME_LIST})
  file(READ ${VX_THEME_LIST} _vx_theme_old)
else()
  set(_vx_theme_old "")
endif()
if(NOT _vx_theme_old STREQUAL _vx_theme_text)
  file(WRITE ${VX_THEME_LIST} "${_vx_theme_text}")
endif()

add_custom_command(
  OUTPUT ${VX_IMAGES_QRC}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:vx_imagegen> ${VX_IMAGES_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/Theme
  DEPENDS vx_imagegen ${VX_THEME_LIST}
  COMMENT "Drawing the skin images"
  VERBATIM)

vx_embed_qrc(images ${VX_IMAGES_QRC} DEPENDS ${VX_THEME_STATIC}
  COMMENT "Embedding the skin images")
