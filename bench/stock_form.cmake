# Run as a script (cmake -P): writes a copy of a designer form in which every
# custom widget class is the stock Qt class it extends, and the form's own
# class is renamed, so that uic builds the same widget tree from stock Qt
# classes alone. Used by the forms-only yardstick of bench_startup.
#   -DIN=<form.ui> -DOUT=<copy.ui> -DPREFIX=<class name prefix>
file(READ "${IN}" ui)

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

foreach(cls ${names})
  # A custom class may extend another custom class: follow the chain.
  set(base "${base_${cls}}")
  set(steps 0)
  while(DEFINED base_${base} AND steps LESS 8)
    set(base "${base_${base}}")
    math(EXPR steps "${steps} + 1")
  endwhile()
  if(NOT base MATCHES "^Q")
    message(FATAL_ERROR "${IN}: ${cls} does not end in a stock class (${base})")
  endif()
  string(REPLACE "class=\"${cls}\"" "class=\"${base}\"" ui "${ui}")
endforeach()

string(REGEX REPLACE "<customwidgets>.*</customwidgets>" "" ui "${ui}")
string(REGEX REPLACE "<class>([A-Za-z_0-9]+)</class>" "<class>${PREFIX}\\1</class>" ui "${ui}")
file(WRITE "${OUT}.tmp" "${ui}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
