# Lets the bot play two studio cycles from a fresh data folder (headless, on
# the fixed clock) and checks its report: both cycles played, every building
# built, no error logged, two movies saved and watched, and each
# movie it saved is an H.264 file of 640 x 360 at 30 fps of about 5 s, as
# ffprobe reads it.
# Usage: cmake -DBINARY=path/to/packs-pictures -DREPORT=file.json [-DFFPROBE=ffprobe] -P AutoplayStudio.cmake

file(REMOVE "${REPORT}")
execute_process(COMMAND "${BINARY}" autoplay studio --cycles 2 --report "${REPORT}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "autoplay studio exited ${code}: ${err}")
endif()
file(READ "${REPORT}" json)
string(JSON stoppedType TYPE "${json}" stoppedBy)
if(NOT stoppedType STREQUAL "NULL")
  string(JSON stoppedBy GET "${json}" stoppedBy)
  message(FATAL_ERROR "the bot stopped early: ${stoppedBy}")
endif()
string(JSON cycles GET "${json}" cyclesCompleted)
string(JSON built GET "${json}" buildingsBuilt)
string(JSON errors GET "${json}" errors)
if(NOT cycles EQUAL 2 OR NOT built EQUAL 10)
  message(FATAL_ERROR "the bot played ${cycles} cycles and built ${built} buildings, not 2 and 10: ${json}")
endif()
if(NOT errors EQUAL 0)
  string(JSON lines GET "${json}" errorLines)
  message(FATAL_ERROR "the bot's game logged ${errors} errors: ${lines}")
endif()

string(JSON movies LENGTH "${json}" movies)
if(NOT movies EQUAL 2)
  message(FATAL_ERROR "the bot saved and watched ${movies} movies, not 2: ${json}")
endif()
if(TRUE)
  if(NOT FFPROBE)
    message(FATAL_ERROR "ffprobe is needed to check the saved movies")
  endif()
  math(EXPR last "${movies} - 1")
  foreach(i RANGE ${last})
    string(JSON path GET "${json}" movies ${i} path)
    execute_process(COMMAND "${FFPROBE}" -v error -select_streams v:0
                            -show_entries stream=codec_name,width,height,r_frame_rate:format=duration
                            -of default=noprint_wrappers=1 "${path}"
                    RESULT_VARIABLE probed OUTPUT_VARIABLE info ERROR_VARIABLE why)
    if(NOT probed EQUAL 0)
      message(FATAL_ERROR "ffprobe refuses \"${path}\": ${why}")
    endif()
    foreach(want "codec_name=h264" "width=640" "height=360" "r_frame_rate=30/1")
      string(FIND "${info}" "${want}" at)
      if(at LESS 0)
        message(FATAL_ERROR "\"${path}\" is not ${want}: ${info}")
      endif()
    endforeach()
    string(REGEX MATCH "duration=([0-9.]+)" _ "${info}")
    if(CMAKE_MATCH_1 LESS 4.5 OR CMAKE_MATCH_1 GREATER 5.5)
      message(FATAL_ERROR "\"${path}\" lasts ${CMAKE_MATCH_1} s, not about 5: ${info}")
    endif()
  endforeach()
endif()
message(STATUS "${cycles} cycles, ${built} buildings, ${movies} movies")
