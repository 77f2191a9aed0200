# The hidraw backend under umockdev: a fake sysfs tree and a scripted device
# node, so that enumeration, id matching, locking and report I/O of the real
# backend run without hardware. Each run gives tst_hidraw one test function.
find_program(VX_UMOCKDEV_RUN umockdev-run)
if(VX_UMOCKDEV_RUN AND TARGET tst_hidraw)
  set(_vx_hid_data ${CMAKE_CURRENT_SOURCE_DIR}/device/hid/data)
  set(_vx_hid_env "QT_QPA_PLATFORM=offscreen;VORNEXA_HID_BACKEND=")

  # name | device description (or -) | script for /dev/hidraw0 (or -)
  set(_vx_hid_runs
    "noDevice|-|-"
    "enumerateIds|three.umockdev|-"
    "keptPathRules|three.umockdev|-"
    "versionRead|processor.umockdev|version.script"
    "splitReply|processor.umockdev|split.script"
    "silentDevice|processor.umockdev|silent.script")

  foreach(_vx_run ${_vx_hid_runs})
    string(REPLACE "|" ";" _vx_parts "${_vx_run}")
    list(GET _vx_parts 0 _vx_fn)
    list(GET _vx_parts 1 _vx_dev)
    list(GET _vx_parts 2 _vx_script)
    set(_vx_args)
    if(NOT _vx_dev STREQUAL "-")
      list(APPEND _vx_args --device ${_vx_hid_data}/${_vx_dev})
    endif()
    if(NOT _vx_script STREQUAL "-")
      list(APPEND _vx_args --script /dev/hidraw0=${_vx_hid_data}/${_vx_script})
    endif()
    add_test(NAME hidraw_umockdev_${_vx_fn}
             COMMAND ${VX_UMOCKDEV_RUN} ${_vx_args} -- $<TARGET_FILE:tst_hidraw> ${_vx_fn})
    set_tests_properties(hidraw_umockdev_${_vx_fn} PROPERTIES
      ENVIRONMENT "${_vx_hid_env}" TIMEOUT 60)
  endforeach()
endif()

# The udev monitor's netlink path and a whole full read over hidraw, against
# an umockdev testbed that tst_hidtestbed makes in its own process (it sends
# the uevents and writes the node's script itself), so it runs under
# umockdev-wrapper, the preload library alone.
if(TARGET tst_hidtestbed)
  pkg_check_modules(VX_UMOCKDEV IMPORTED_TARGET umockdev-1.0)
  find_program(VX_UMOCKDEV_WRAPPER umockdev-wrapper)
  if(VX_UMOCKDEV_FOUND)
    target_link_libraries(tst_hidtestbed PRIVATE PkgConfig::VX_UMOCKDEV)
    target_compile_definitions(tst_hidtestbed PRIVATE VX_HAVE_UMOCKDEV
      VX_HID_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/device/hid/data")
    if(VX_UMOCKDEV_WRAPPER)
      foreach(_vx_fn monitorArrivalRemoval fullReadOverHidraw)
        add_test(NAME hidraw_testbed_${_vx_fn}
                 COMMAND ${VX_UMOCKDEV_WRAPPER} $<TARGET_FILE:tst_hidtestbed> ${_vx_fn})
        set_tests_properties(hidraw_testbed_${_vx_fn} PROPERTIES
          ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VORNEXA_HID_BACKEND=" TIMEOUT 60)
      endforeach()
    endif()
  endif()
endif()
