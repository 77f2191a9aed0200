# The icon font of IconHelper: Debian's fonts-font-awesome (SIL Open Font
# Licence), embedded as ":/Theme/fontawesome-webfont.ttf" when the package is
# installed. Without it the build goes on and IconHelper finds no font.
find_file(VX_ICON_FONT fontawesome-webfont.ttf
          PATHS /usr/share/fonts/truetype/font-awesome /usr/share/fonts-font-awesome/fonts
          NO_DEFAULT_PATH)
if(VX_ICON_FONT AND EXISTS "${VX_ICON_FONT}")
  set(_vx_iconfont_qrc ${CMAKE_CURRENT_BINARY_DIR}/iconfont.qrc)
  file(CONFIGURE OUTPUT ${_vx_iconfont_qrc} CONTENT
"<RCC>
    <qresource prefix=\"/Theme\">
        <file alias=\"fontawesome-webfont.ttf\">${VX_ICON_FONT}</file>
    </qresource>
</RCC>
")
  vx_embed_qrc(iconfont ${_vx_iconfont_qrc} DEPENDS ${VX_ICON_FONT}
    COMMENT "Embedding the icon font")
else()
  message(STATUS "fontawesome-webfont.ttf not found: the icon font is not embedded")
endif()
