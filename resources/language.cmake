# The English translation: lrelease compiles Language/QT_English.ts into the
# build tree, a small generated .qrc places the result at
# ":/Language/QT_English.qm", and rcc turns that into a source of the
# vx_resources object library. Editing the .ts reruns lrelease and rcc.
set(VX_LANG_TS ${CMAKE_CURRENT_SOURCE_DIR}/Language/QT_English.ts)
set(VX_LANG_DIR ${CMAKE_CURRENT_BINARY_DIR}/language)
set(VX_LANG_QM ${VX_LANG_DIR}/QT_English.qm)
set(VX_LANG_QRC ${VX_LANG_DIR}/language.qrc)

file(MAKE_DIRECTORY ${VX_LANG_DIR})
file(CONFIGURE OUTPUT ${VX_LANG_QRC} CONTENT [[<RCC>
    <qresource prefix="/Language">
        <file>QT_English.qm</file>
    </qresource>
</RCC>
]])

add_custom_command(
  OUTPUT ${VX_LANG_QM}
  COMMAND Qt5::lrelease -silent ${VX_LANG_TS} -qm ${VX_LANG_QM}
  DEPENDS ${VX_LANG_TS}
  COMMENT "Compiling the English translation"
  VERBATIM)

vx_embed_qrc(language ${VX_LANG_QRC} DEPENDS ${VX_LANG_QM}
  COMMENT "Embedding the English translation")
