# The rooms of device/ keep their order of includes; the checker itself is
# tried on a small tree with one include running upwards (records ->
# protocol), which it must refuse.
add_test(NAME rooms_order
         COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/rooms/check_rooms.cmake)
add_test(NAME rooms_order_refuses_upward
         COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR}/rooms/bad -P ${CMAKE_CURRENT_SOURCE_DIR}/rooms/check_rooms.cmake)
set_tests_properties(rooms_order_refuses_upward PROPERTIES WILL_FAIL TRUE)
