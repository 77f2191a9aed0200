# The upgrade benchmark needs the device library only.
if(TARGET bench_upgrade)
  set_property(TARGET bench_upgrade PROPERTY LINK_LIBRARIES device Qt5::Core)
endif()
