# Small helpers shared by the sub-projects.
#
# Every folder globs its own sources, so adding a file needs no edit of a
# shared list. A folder may also carry *.cmake fragments for anything extra
# (generated sources, special tests); vx_include_fragments() pulls them in.

set_property(GLOBAL PROPERTY VX_RESOURCE_SOURCES "")

# Adds a .qrc file, or a .cpp produced by rcc, to the embedded resources.
function(vx_add_resource_source)
  foreach(src ${ARGN})
    set_property(GLOBAL APPEND PROPERTY VX_RESOURCE_SOURCES ${src})
  endforeach()
endfunction()

# Sources of a folder (recursively), excluding main.cpp.
function(vx_glob_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

macro(vx_include_fragments dir)
  file(GLOB _vx_frags CONFIGURE_DEPENDS ${dir}/*.cmake)
  foreach(_vx_frag ${_vx_frags})
    include(${_vx_frag})
  endforeach()
endmacro()

# One QtTest executable per tst_*.cpp, registered with ctest and run offscreen.
function(vx_add_tests dir)
  cmake_parse_arguments(VX "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    get_filename_component(tdir ${t} DIRECTORY)
    file(GLOB extra CONFIGURE_DEPENDS ${tdir}/${name}_*.cpp ${tdir}/${name}_*.h)
    add_executable(${name} ${t} ${extra})
    target_include_directories(${name} PRIVATE ${tdir} ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${VX_LIBS} Qt5::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT 300)
  endforeach()
endfunction()

# Embeds a .qrc made at build or configure time: rcc turns it into a .cpp
# (resource name NAME) that is added to the embedded resources. DEPENDS names
# the files or targets the qrc's content comes from.
function(vx_embed_qrc name qrc)
  cmake_parse_arguments(VX "" "COMMENT" "DEPENDS" ${ARGN})
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.cpp)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND Qt5::rcc -name ${name} -o ${cpp} ${qrc}
    DEPENDS ${qrc} ${VX_DEPENDS}
    COMMENT "${VX_COMMENT}"
    VERBATIM)
  set_source_files_properties(${cpp} PROPERTIES GENERATED TRUE SKIP_AUTOGEN ON)
  vx_add_resource_source(${cpp})
endfunction()
