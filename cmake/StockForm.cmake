# Run as a script (cmake -P): writes a copy of a designer form in which every
# custom widget class is the stock Qt class it extends, and the form's own
# class is renamed, so that uic builds the same widget tree from stock Qt
# classes alone. Used by the forms-only yardstick of bench_startup.
#   -DIN=<form.ui> -DOUT=<copy.ui> -DPREFIX=<class name prefix>
# Optionally a custom class (or one that extends it) becomes a given class
# instead of its stock base, declared from a given header:
#   -DSTAND_INS=<class>=<stand-in>,... -DSTAND_IN_HEADER=<header>
# The stand-ins are stock classes too: they must extend the same stock class.
file(READ "${IN}" ui)

set(stand_in_names "")
if(STAND_INS)
  string(REPLACE "," ";" pairs "${STAND_INS}")
  foreach(pair ${pairs})
    string(REGEX REPLACE "=.*" "" from "${pair}")
    string(REGEX REPLACE ".*=" "" to "${pair}")
    set(stand_in_${from} "${to}")
    list(APPEND stand_in_names "${from}")
  endforeach()
endif()

# class -> extends, from the form's own list of custom widgets.
string(REGEX MATCHALL "<customwidget>[^<]*<class>[^<]+</class>[^<]*<extends>[^<]+</extends>"
       entries "${ui}")
set(names "")
foreach(entry ${entries})
  string(REGEX REPLACE ".*<class>([^<]+)</class>.*" "\\1" cls "${entry}")
  string(REGEX REPLACE ".*<extends>([^<]+)</extends>.*" "\\1" base "${entry}")
  set(base_${cls} "${base}")
  list(APPEND names "${cls}")
endforeach()

set(used_stand_ins "")
foreach(cls ${names})
  # A custom class may extend another custom class: follow the chain.
  set(stand_in "")
  if(DEFINED stand_in_${cls})
    set(stand_in "${stand_in_${cls}}")
  endif()
  set(base "${base_${cls}}")
  set(steps 0)
  while(DEFINED base_${base} AND steps LESS 8)
    if(NOT stand_in AND DEFINED stand_in_${base})
      set(stand_in "${stand_in_${base}}")
    endif()
    set(base "${base_${base}}")
    math(EXPR steps "${steps} + 1")
  endwhile()
  if(NOT base MATCHES "^Q")
    message(FATAL_ERROR "${IN}: ${cls} does not end in a stock class (${base})")
  endif()
  if(stand_in)
    string(REPLACE "class=\"${cls}\"" "class=\"${stand_in}\"" ui "${ui}")
    list(APPEND used_stand_ins "${stand_in}:${base}")
  else()
    string(REPLACE "class=\"${cls}\"" "class=\"${base}\"" ui "${ui}")
  endif()
endforeach()

# The stand-ins used are the copy's only custom widgets.
set(declared "")
list(REMOVE_DUPLICATES used_stand_ins)
foreach(entry ${used_stand_ins})
  string(REGEX REPLACE ":.*" "" cls "${entry}")
  string(REGEX REPLACE ".*:" "" base "${entry}")
  string(APPEND declared "  <customwidget>\n   <class>${cls}</class>\n   <extends>${base}</extends>\n"
                         "   <header>${STAND_IN_HEADER}</header>\n  </customwidget>\n")
endforeach()
if(declared)
  set(declared "<customwidgets>\n${declared} </customwidgets>")
endif()
string(REGEX REPLACE "<customwidgets>.*</customwidgets>" "@VX_STAND_INS@" ui "${ui}")
string(REGEX REPLACE "<class>([A-Za-z_0-9]+)</class>" "<class>${PREFIX}\\1</class>" ui "${ui}")
string(REPLACE "@VX_STAND_INS@" "${declared}" ui "${ui}")
file(WRITE "${OUT}.tmp" "${ui}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
