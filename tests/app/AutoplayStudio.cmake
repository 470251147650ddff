# Lets the bot play two studio cycles from a fresh data folder (headless, on
# the fixed clock) and checks its report: both cycles played, every building
# built, no error logged, two movies saved and watched, each directed to a
# score of at least 3 stars, and each movie it saved is an H.264 file of
# 640 x 360 at 30 fps of about 5 s, as ffprobe reads it, whose middle frame is a picture of the set, not one colour
# (headless, the movie camera draws off screen), as ffmpeg reads it.
# Usage: cmake -DBINARY=path/to/packs-pictures -DREPORT=file.json -DDATA=folder -DFFPROBE=ffprobe -DFFMPEG=ffmpeg
#        -P AutoplayStudio.cmake
cmake_policy(VERSION 3.20)

# A data folder of its own that outlives the run, so the movies can be read.
file(REMOVE "${REPORT}")
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${BINARY}" autoplay studio --cycles 2 --report "${REPORT}" --data-dir "${DATA}"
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
if(NOT FFPROBE OR NOT FFMPEG)
  message(FATAL_ERROR "ffprobe and ffmpeg are needed to check the saved movies")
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
  # The bot directs its takes: each scores at least 3 stars and earns.
  string(JSON score GET "${json}" movies ${i} score)
  string(JSON earnings GET "${json}" movies ${i} earnings)
  if(score LESS 3 OR earnings LESS 150)
    message(FATAL_ERROR "\"${path}\" scored ${score} and earned ${earnings}: ${json}")
  endif()
  string(REGEX MATCH "duration=([0-9.]+)" _ "${info}")
  if(CMAKE_MATCH_1 LESS 4.5 OR CMAKE_MATCH_1 GREATER 5.5)
    message(FATAL_ERROR "\"${path}\" lasts ${CMAKE_MATCH_1} s, not about 5: ${info}")
  endif()

  # The middle frame (75 of 150) spans dark and bright: a set, not a cleared camera.
  execute_process(COMMAND "${FFMPEG}" -v error -i "${path}" -an
                          -vf "select=eq(n\\,75),signalstats,metadata=print:file=-" -f null -
                  RESULT_VARIABLE decoded OUTPUT_VARIABLE stats ERROR_VARIABLE why)
  string(REGEX MATCH "YMIN=([0-9]+)" _ "${stats}")
  set(ymin "${CMAKE_MATCH_1}")
  string(REGEX MATCH "YMAX=([0-9]+)" _ "${stats}")
  set(ymax "${CMAKE_MATCH_1}")
  if(NOT decoded EQUAL 0 OR ymin STREQUAL "" OR ymax STREQUAL "")
    message(FATAL_ERROR "ffmpeg cannot read the middle frame of \"${path}\": ${why}${stats}")
  endif()
  math(EXPR spread "${ymax} - ${ymin}")
  if(spread LESS 64)
    message(FATAL_ERROR "the middle frame of \"${path}\" is nearly one colour (brightness ${ymin} to ${ymax})")
  endif()

  # The actor acts: the picture never stands still for half the take.
  execute_process(COMMAND "${FFMPEG}" -v error -i "${path}" -an
                          -vf "freezedetect=n=-60dB:d=2.5,metadata=print:file=-" -f null -
                  RESULT_VARIABLE decoded OUTPUT_VARIABLE frozen ERROR_VARIABLE why)
  if(NOT decoded EQUAL 0)
    message(FATAL_ERROR "ffmpeg cannot look for stills in \"${path}\": ${why}")
  endif()
  string(REGEX MATCH "freeze_start=([0-9.]+)" _ "${frozen}")
  if(CMAKE_MATCH_1)
    message(FATAL_ERROR "\"${path}\" stands still for 2.5 s or more from ${CMAKE_MATCH_1} s: ${frozen}")
  endif()
endforeach()
message(STATUS "${cycles} cycles, ${built} buildings, ${movies} movies")
