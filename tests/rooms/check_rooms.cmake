# The rooms of device/ and who may include whom. Every include of a device
# header names its room ("records/DeviceData.h"); a file in device/ may
# include headers of its own room and of the rooms below it:
#
#   records                         the model's records, nothing else
#   hid      <- records             the HID layer and its report
#   protocol <- records, hid        frames, batches, the detector
#   edit     <- records, protocol   the edit path and the model's reads
#   files    <- records, protocol, edit
#   sim      <- records, hid, protocol
#   link     <- every room
#
# A bare include ("Name.h") of a file that does not sit beside the
# includer is refused too: it only builds while a room is on the include
# path. Run as: cmake -DROOT=<project> -P check_rooms.cmake
cmake_minimum_required(VERSION 3.16)
if(NOT ROOT)
  message(FATAL_ERROR "check_rooms: ROOT not given")
endif()

set(_below_records "")
set(_below_hid records)
set(_below_protocol records hid)
set(_below_edit records protocol)
set(_below_files records protocol edit)
set(_below_sim records hid protocol)
set(_below_link records hid protocol edit files sim)
set(_rooms records hid protocol edit files sim link)

set(_faults "")
foreach(room IN LISTS _rooms)
  file(GLOB _files "${ROOT}/device/${room}/*.h" "${ROOT}/device/${room}/*.cpp")
  foreach(f IN LISTS _files)
    file(STRINGS "${f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS _lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      if(inc MATCHES "^([^/]+)/[^/]+$")
        set(target "${CMAKE_MATCH_1}")
        if(NOT target IN_LIST _rooms)
          list(APPEND _faults "${rel}: \"${inc}\" names no room of device/")
        elseif(NOT target STREQUAL room AND NOT target IN_LIST _below_${room})
          list(APPEND _faults "${rel}: \"${inc}\" runs against the rooms' order (${room} may include: ${_below_${room}})")
        endif()
      elseif(inc MATCHES "/")
        list(APPEND _faults "${rel}: \"${inc}\" is not a room path")
      elseif(NOT EXISTS "${ROOT}/device/${room}/${inc}")
        list(APPEND _faults "${rel}: \"${inc}\" is included by bare name from another room")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n  " _text)
  message(FATAL_ERROR "includes against the rooms of device/:\n  ${_text}")
endif()
message(STATUS "the rooms of device/ keep their order")
