# Runs "packs-pictures prefs ..." as a user would and checks exit codes and
# output: values kept between calls, --data-dir on either side of the
# command, one sentence and exit 2 for misuse.
# Usage: cmake -DBINARY=path/to/packs-pictures -DDATA=folder -P PrefsCli.cmake

set(failures 0)
file(REMOVE_RECURSE "${DATA}")

# Arguments separated by '|'; the exit code; a regular expression the output must match.
function(expect argText wantedCode pattern)
  string(REPLACE "|" ";" args "${argText}")
  execute_process(COMMAND "${BINARY}" ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines errLines)
  if(NOT code EQUAL wantedCode OR NOT text MATCHES "${pattern}" OR errLines GREATER 1)
    message(SEND_ERROR "${argText}: exit ${code}, stdout '${out}', stderr '${err}'; wanted exit ${wantedCode} and '${pattern}' with at most one line on stderr")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

expect("--data-dir|${DATA}|prefs|show" 0 "There is no store yet")
expect("--data-dir|${DATA}|prefs|set|PlayerCash|500|--float" 0 "^PlayerCash = 500 \\(float\\)\n$")
expect("prefs|set|Tutorial|1|--data-dir|${DATA}" 0 "^Tutorial = 1 \\(int\\)\n$")
expect("--data-dir|${DATA}|prefs|get|PlayerCash" 0 "^500\n$")
# Cash to the cent however large it grows.
expect("--data-dir|${DATA}|prefs|set|PlayerCash|200000.13" 0 "^PlayerCash = 200000.13 \\(float\\)\n$")
expect("--data-dir|${DATA}|prefs|get|PlayerCash" 0 "^200000.13\n$")
expect("--data-dir|${DATA}|prefs|set|PlayerCash|1000000000000.13" 0 "^PlayerCash = 1000000000000.13 \\(float\\)\n$")
expect("--data-dir|${DATA}|prefs|set|PlayerCash|500" 0 "^PlayerCash = 500 \\(float\\)\n$")
expect("--data-dir|${DATA}|prefs|show" 0 "PlayerCash  float   500\nTutorial    int     1\n")
expect("--data-dir|${DATA}|prefs|get|Nope" 1 "^packs-pictures: the store has no key \"Nope\"\n$")
expect("--data-dir|${DATA}|prefs|set|PlayerCash|lots" 2 "^packs-pictures: \"lots\" is not a finite number")
expect("--data-dir|${DATA}|prefs" 2 "^packs-pictures: .*see --help\\.\n$")
expect("--data-dir|${DATA}|prefs|get" 2 "^packs-pictures: .*see --help\\.\n$")
expect("--data-dir|${DATA}|prefs|set|k|1|--int|--string" 2 "^packs-pictures: .*see --help\\.\n$")
expect("--data-dir|${DATA}|prefs|reset" 0 "Removed 2 keys")
expect("--data-dir|${DATA}|prefs|show" 0 "is empty")

file(REMOVE_RECURSE "${DATA}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} prefs check(s) went wrong")
endif()
