# cmake -DSOURCE_DIR=top -P desktop_exec_test.cmake: the Exec key's program
# for paths a prefix can give.
include(${SOURCE_DIR}/app/res/desktop_exec.cmake)
set(failed FALSE)
foreach(case
    "/usr/bin/quor-start|/usr/bin/quor-start"
    "/opt/My Apps/bin/quor-start|\"/opt/My Apps/bin/quor-start\""
    "/opt/a\$b/quor-start|\"/opt/a\\\\\$b/quor-start\""
    "/opt/it's/quor-start|\"/opt/it's/quor-start\""
    "/opt/100%/quor-start|/opt/100%%/quor-start")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 path)
  list(GET case 1 expected)
  quor_desktop_exec(exec "${path}")
  if(NOT exec STREQUAL expected)
    message(SEND_ERROR "${path}: got ${exec}, expected ${expected}")
    set(failed TRUE)
  endif()
endforeach()
if(NOT failed)
  message("every path quoted so that blanks and quotes in it stay part of the path")
endif()
