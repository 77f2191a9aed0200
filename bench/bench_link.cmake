# The link benchmark needs the device library only.
if(TARGET bench_link)
  set_property(TARGET bench_link PROPERTY LINK_LIBRARIES device Qt5::Core)
endif()
