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

expect_refusal("--frames|abc" "--frames must be a whole number from 0 to 2147483647, not 'abc'.")
expect_refusal("--frames|-3" "--frames must be a whole number from 0 to 2147483647, not '-3'.")
expect_refusal("--frames|1.5" "--frames must be a whole number from 0 to 2147483647, not '1.5'.")
expect_refusal("--frames|99999999999" "--frames must be a whole number from 0 to 2147483647, not '99999999999'.")
expect_refusal("--frames|5junk" "--frames must be a whole number from 0 to 2147483647, not '5junk'.")
expect_refusal("--frames|0x10" "--frames must be a whole number from 0 to 2147483647, not '0x10'.")
expect_refusal("--frames" "--frames needs a value; see --help.")
expect_refusal("--seconds|soon" "--seconds must be a number from 0 to 35791394, not 'soon'.")
expect_refusal("--seconds|-0.5" "--seconds must be a number from 0 to 35791394, not '-0.5'.")
expect_refusal("--seconds|inf" "--seconds must be a number from 0 to 35791394, not 'inf'.")
expect_refusal("--seconds|nan" "--seconds must be a number from 0 to 35791394, not 'nan'.")
expect_refusal("--seconds| 2" "--seconds must be a number from 0 to 35791394, not ' 2'.")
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


# Each command honours the program's flags that make sense for it and refuses
# the rest. A case: the arguments, the exit code, a regular expression for the
# output, and a file that must be there afterwards ("" for none). Every case
# runs with its own XDG_DATA_HOME, which must stay empty: nothing reaches the
# real save folder.
set(xdg "${data}/xdg")
set(probe "${data}/probe.scn")
file(WRITE "${probe}" "prefs set Probe 1 --int\nexpect prefs Probe == 1\n")
file(MAKE_DIRECTORY "${data}/folder-store/prefs.sqlite")

function(expect argText wantedCode pattern leaves)
  string(REPLACE "|" ";" args "${argText}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "XDG_DATA_HOME=${xdg}" "${BINARY}" ${args}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(problem "")
  if(NOT code EQUAL wantedCode)
    set(problem "exit ${code}, wanted ${wantedCode}")
  elseif(NOT "${out}${err}" MATCHES "${pattern}")
    set(problem "the output does not match '${pattern}'")
  elseif(NOT leaves STREQUAL "" AND NOT EXISTS "${leaves}")
    set(problem "${leaves} is not there")
  elseif(EXISTS "${xdg}")
    set(problem "it wrote into the real save folder")
  endif()
  if(NOT problem STREQUAL "")
    message(SEND_ERROR "${argText}: ${problem}; stdout '${out}', stderr '${err}'")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

set(refused "^packs-pictures: ")
expect("run|${probe}|--frames|3" 2 "${refused}--frames is not an option of run; see packs-pictures run --help\\.\n$" "")
expect("--scene|Menu|run|${probe}" 2 "${refused}--scene is not an option of run" "")
expect("prefs|show|--seed|3" 2 "${refused}--seed is not an option of prefs; see packs-pictures prefs --help\\.\n$" "")
expect("--headless|prefs|show" 2 "${refused}--headless is not an option of prefs" "")
expect("cards|generate|--data-dir|${data}/c" 2 "${refused}--data-dir is not an option of cards" "")
expect("autoplay|shop|--seconds|3" 2 "${refused}--seconds is not an option of autoplay" "")
expect("autoplay|shop|--screenshot|s.png" 2 "${refused}--screenshot is not an option of autoplay" "")
expect("--data-dir|/dev/null|--headless|--frames|1" 2 "${refused}--data-dir \"/dev/null\" is a file, not a folder\\.\n$" "")
# An empty folder is refused on either side of the command (a list cannot hold the empty word).
execute_process(COMMAND ${CMAKE_COMMAND} -E env "XDG_DATA_HOME=${xdg}" "${BINARY}" --data-dir "" prefs show
                RESULT_VARIABLE code1 ERROR_VARIABLE err1)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "XDG_DATA_HOME=${xdg}" "${BINARY}" run "${probe}" --data-dir ""
                RESULT_VARIABLE code2 ERROR_VARIABLE err2)
foreach(i 1 2)
  if(NOT code${i} EQUAL 2 OR NOT err${i} STREQUAL "packs-pictures: --data-dir needs a folder; an empty one is refused.\n"
     OR EXISTS "${xdg}")
    message(SEND_ERROR "--data-dir \"\" (${i}): exit ${code${i}}, stderr '${err${i}}'")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
expect("run|${probe}|--headless|--window" 2 "${refused}--headless and --window cannot be given together" "")
expect("autoplay|shop|--minutes|nan" 2 "${refused}--minutes must be a number from 0\\.01 to 1440, not 'nan'\\.\n$" "")
expect("autoplay|shop|--minutes|1e9" 2 "${refused}--minutes must be a number from 0\\.01 to 1440, not '1e9'\\.\n$" "")
expect("autoplay|shop|--minutes|0x1" 2 "${refused}--minutes must be a number" "")
expect("cards|generate|--mix|2147483647,1,1,1" 2 "${refused}each count of --mix must be a whole number from 0 to 100, not '2147483647'\\.\n$" "")
expect("cards|generate|--mix|1,1,1,1,1" 2 "${refused}--mix takes four counts separated by commas" "")
expect("cards|generate|--count|1e3" 2 "${refused}--count must be a whole number from 0 to 100000, not '1e3'\\.\n$" "")
expect("--data-dir|${data}/p|prefs|set|Big|1e300" 2 "${refused}\"1e300\" is not a finite number \\(add --string" "")
expect("--data-dir|${data}/p|prefs|set|Big|1e300|--float" 2 "${refused}\"1e300\" is not a finite number" "")
expect("--data-dir|${data}/p|prefs|get|Big" 1 "${refused}the store has no key \"Big\"" "")
expect("--data-dir|${data}/folder-store|prefs|show" 1 "${refused}${data}/folder-store/prefs\\.sqlite is a folder, not a store\n$" "")
# Honoured: the scenario's and the bot's progress go to the folder given.
expect("run|${probe}|--data-dir|${data}/run|--seed|3|--ads|nofill" 0 "1 passed, 0 failed" "${data}/run/prefs.sqlite")
expect("--data-dir|${data}/bot|autoplay|shop|--minutes|0.05|--seed|3|--headless" 0 "autoplay shop: " "${data}/bot/prefs.sqlite")
expect("--seed|5|cards|generate|--count|1" 0 "\"cards\"" "")
expect("run|--help" 0 "Also takes, before or after the command:\n  --headless.*--data-dir DIR.*--seed N.*--ads" "")
expect("prefs|show|--help" 0 "Also takes, before or after the command:\n  --data-dir DIR" "")
# The program's --seed and the command's own give the same cards.
execute_process(COMMAND "${BINARY}" --seed 5 cards generate --count 2 OUTPUT_VARIABLE before)
execute_process(COMMAND "${BINARY}" cards generate --count 2 --seed 5 OUTPUT_VARIABLE after)
execute_process(COMMAND "${BINARY}" cards generate --count 2 OUTPUT_VARIABLE unseeded)
if(NOT before STREQUAL after OR before STREQUAL unseeded)
  message(SEND_ERROR "--seed before cards gives other cards than after it, or the same as no seed")
  math(EXPR failures "${failures} + 1")
endif()

file(REMOVE_RECURSE "${data}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} flag check(s) went wrong")
endif()
