# The forms-only yardstick: stock-class copies of the main page's forms
# (cmake/StockForm.cmake), compiled by uic into bench_startup_forms. The
# image button and image slider become the stock classes of
# bench_stock_limit.h, which set the pixmap cache limit as those two do.
set(_vx_stand_ins myPushButton=StockLimitButton,PixmapSlider=StockLimitSlider)
set(_vx_page_forms TARNEX MCUPresetDlg editors/OutEQControls editors/CH_OutRoute
    editors/HLP_Dlg editors/MainGain_Dlg editors/InputSourceDlg editors/DragDelayForm
    editors/Channel_LineDlg)
set(_vx_stock_dir ${CMAKE_CURRENT_BINARY_DIR}/stock_forms)
set(_vx_stock_headers "")
foreach(_vx_form ${_vx_page_forms})
  get_filename_component(_vx_name ${_vx_form} NAME)
  set(_vx_in ${CMAKE_SOURCE_DIR}/forms/${_vx_form}.ui)
  set(_vx_ui ${_vx_stock_dir}/Stock${_vx_name}.ui)
  set(_vx_h ${_vx_stock_dir}/ui_Stock${_vx_name}.h)
  add_custom_command(
    OUTPUT ${_vx_h}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_vx_stock_dir}
    COMMAND ${CMAKE_COMMAND} -DIN=${_vx_in} -DOUT=${_vx_ui} -DPREFIX=Stock
            -DSTAND_INS=${_vx_stand_ins} -DSTAND_IN_HEADER=bench_stock_limit.h
            -P ${CMAKE_SOURCE_DIR}/cmake/StockForm.cmake
    COMMAND Qt5::uic ${_vx_ui} -o ${_vx_h}
    DEPENDS ${_vx_in} ${CMAKE_SOURCE_DIR}/cmake/StockForm.cmake
            ${CMAKE_CURRENT_SOURCE_DIR}/bench_stock_limit.h
    COMMENT "Stock-class copy of ${_vx_name}.ui"
    VERBATIM)
  list(APPEND _vx_stock_headers ${_vx_h})
endforeach()
target_sources(bench_startup_forms PRIVATE ${_vx_stock_headers})
target_include_directories(bench_startup_forms PRIVATE ${_vx_stock_dir} ${CMAKE_CURRENT_SOURCE_DIR})
set_target_properties(bench_startup_forms PROPERTIES AUTOUIC OFF)
