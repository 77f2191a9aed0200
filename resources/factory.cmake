# The factory default preset file (a whole-machine file written at build time
# by tools/factorygen), embedded as ":/Theme/Default/FactoryDefaultData.ezqf".
set(_vx_factory_qrc ${CMAKE_CURRENT_BINARY_DIR}/factory.qrc)
set(_vx_factory_cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_factory.cpp)
file(CONFIGURE OUTPUT ${_vx_factory_qrc} CONTENT
"<RCC>
    <qresource prefix=\"/Theme/Default\">
        <file alias=\"FactoryDefaultData.ezqf\">${VX_FACTORY_FILE}</file>
    </qresource>
</RCC>
")
add_custom_command(
  OUTPUT ${_vx_factory_cpp}
  COMMAND Qt5::rcc --name factory --output ${_vx_factory_cpp} ${_vx_factory_qrc}
  DEPENDS ${_vx_factory_qrc} ${VX_FACTORY_FILE} factory_default_data
  COMMENT "Embedding FactoryDefaultData.ezqf"
  VERBATIM)
set_source_files_properties(${_vx_factory_cpp} PROPERTIES GENERATED TRUE SKIP_AUTOGEN ON)
vx_add_resource_source(${_vx_factory_cpp})
