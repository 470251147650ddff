# Lets the bot play the shop for ten game minutes and checks its report: it
# served customers, logged no error and played to the end.
# Usage: cmake -DBINARY=path/to/packs-pictures -DREPORT=file.json -P Autoplay.cmake

# A report that cannot be written is refused before the bot plays.
execute_process(COMMAND "${BINARY}" autoplay shop --minutes 10 --report "${REPORT}.missing/report.json"
                RESULT_VARIABLE code ERROR_VARIABLE err)
string(STRIP "${err}" err)
if(NOT code EQUAL 1 OR NOT err STREQUAL "packs-pictures: the report \"${REPORT}.missing/report.json\" cannot be written")
  message(FATAL_ERROR "an unwritable report: exit ${code}, '${err}'")
endif()

file(REMOVE "${REPORT}")
execute_process(COMMAND "${BINARY}" autoplay shop --minutes 10 --report "${REPORT}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "autoplay exited ${code}: ${err}")
endif()
file(READ "${REPORT}" json)
foreach(key minutes served revenue cashStart cashEnd packsOpened errors warnings wallSeconds simulatedPerWallSecond)
  string(JSON value ERROR_VARIABLE missing GET "${json}" ${key})
  if(missing)
    message(FATAL_ERROR "the report has no \"${key}\": ${json}")
  endif()
  set(${key} "${value}")
endforeach()
string(JSON stoppedType TYPE "${json}" stoppedBy)
if(NOT stoppedType STREQUAL "NULL")
  string(JSON stoppedBy GET "${json}" stoppedBy)
  message(FATAL_ERROR "the bot stopped early: ${stoppedBy}")
endif()
if(NOT minutes EQUAL 10)
  message(FATAL_ERROR "the bot played ${minutes} minutes, not 10")
endif()
if(NOT served GREATER 0)
  message(FATAL_ERROR "the bot served nobody in 10 minutes: ${json}")
endif()
if(NOT errors EQUAL 0)
  string(JSON lines GET "${json}" errorLines)
  message(FATAL_ERROR "the bot's game logged ${errors} errors: ${lines}")
endif()
message(STATUS "served ${served}, revenue ${revenue}, ${simulatedPerWallSecond}x")
