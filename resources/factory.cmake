# The factory default preset file (a whole-machine file written at build time
# by tools/factorygen), embedded as ":/Theme/Default/FactoryDefaultData.ezqf".
set(_vx_factory_qrc ${CMAKE_CURRENT_BINARY_DIR}/factory.qrc)
file(CONFIGURE OUTPUT ${_vx_factory_qrc} CONTENT
"<RCC>
    <qresource prefix=\"/Theme/Default\">
        <file alias=\"FactoryDefaultData.ezqf\">${VX_FACTORY_FILE}</file>
    </qresource>
</RCC>
")
vx_embed_qrc(factory ${_vx_factory_qrc} DEPENDS ${VX_FACTORY_FILE} factory_default_data
  COMMENT "Embedding FactoryDefaultData.ezqf")
