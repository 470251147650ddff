# Runs packs-pictures with wrong flags and checks the exit code and the exact
# sentence on stderr; a sound run must still exit 0.
# Usage: cmake -DBINARY=path/to/packs-pictures -P BadFlags.cmake

set(failures 0)
set(data "${CMAKE_CURRENT_BINARY_DIR}/bad-flags-data")
file(REMOVE_RECURSE "${data}")

# Arguments separated by '|', then the expected sentence (which may hold ';').
function(expect_refusal argText expected)
  string(REPLACE "|" ";" args "${argText}")
  execute_process(COMMAND "${BINARY}" --headless --data-dir "${data}" ${args}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${err}" err)
  if(NOT code EQUAL 2 OR NOT err STREQUAL "packs-pictures: ${expected}")
    message(SEND_ERROR "${argText}: exit ${code}, stderr '${err}'; wanted exit 2 and 'packs-pictures: ${expected}'")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

expect_refusal("--frames|abc" "--frames must be a whole number of 0 or more, not 'abc'.")
expect_refusal("--frames|-3" "--frames must be a whole number of 0 or more, not '-3'.")
expect_refusal("--frames|1.5" "--frames must be a whole number of 0 or more, not '1.5'.")
expect_refusal("--frames|99999999999" "--frames must be at most 2147483647, not '99999999999'.")
expect_refusal("--frames" "--frames needs a value; see --help.")
expect_refusal("--seconds|soon" "--seconds must be a number of 0 or more, not 'soon'.")
expect_refusal("--seconds|-0.5" "--seconds must be a number of 0 or more, not '-0.5'.")
expect_refusal("--seconds|inf" "--seconds must be a number of 0 or more, not 'inf'.")
expect_refusal("--frames|3|--seconds|2" "--frames and --seconds cannot be given together; give one of them.")
expect_refusal("--seed|-1" "--seed must be a whole number from 0 to 4294967295, not '-1'.")
expect_refusal("--ads|maybe" "--ads must be fill, nofill or off, not 'maybe'.")
expect_refusal("--bogus" "'--bogus' is not an option or command of packs-pictures; see --help.")
expect_refusal("--bogus|3" "'--bogus' is not an option or command of packs-pictures; see --help.")
expect_refusal("--screenshot|shot.png" "--screenshot pictures the window, which --headless does not open; leave one of them out.")
expect_refusal("--scene|Nowhere" "there is no scene named \"Nowhere\".")

foreach(good "--frames;0" "--frames;3" "--seconds;0.05" "--seed;4294967295;--frames;1")
  execute_process(COMMAND "${BINARY}" --headless --data-dir "${data}" ${good}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(SEND_ERROR "${good}: exit ${code}, stderr '${err}'; wanted exit 0")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

file(REMOVE_RECURSE "${data}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} flag check(s) went wrong")
endif()
