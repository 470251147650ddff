# Runs scripts that are wrong and checks the exit code and the message.
# Usage: cmake -DBINARY=path/to/packs-pictures -DDIR=tests/scenarios/bad -P BadScripts.cmake
set(failures 0)

# The run must exit `code` and its output must hold `expected`.
function(expect_failure code expected)
  execute_process(COMMAND "${BINARY}" run ${ARGN} RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}${err}" "${expected}" at)
  if(NOT got EQUAL code OR at EQUAL -1)
    message(SEND_ERROR "run ${ARGN}: exit ${got}, output '${out}${err}'; wanted exit ${code} and '${expected}'")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

expect_failure(1 "FAIL ${DIR}/unknown-command.scn:4: jump \"Counter\"\n     unknown command 'jump'" "${DIR}/unknown-command.scn")
expect_failure(1 "0 passed, 1 failed" "${DIR}/unknown-command.scn")
expect_failure(1 "there is no object \"HUD/PricePanl/Window/Done\" in scene \"Shop Gameplay\" (\"HUD\" holds" "${DIR}/bad-path.scn")
expect_failure(1 "FAIL ${DIR}/missing.scn: there is no such file" "${DIR}/missing.scn")
expect_failure(1 "1 passed, 1 failed" "${DIR}/../shop-floor.scn" "${DIR}/missing.scn")
expect_failure(2 "FILE is required")
expect_failure(1 "FAIL ${DIR}/unknown-value.scn:4: expect state cash == $cahs + 50\n     there is no value $cahs; capture it first with let cahs = state KEY" "${DIR}/unknown-value.scn")
expect_failure(1 "FAIL ${DIR}/ads-rate.scn:3: ads fill rate 1.5\n     the fill rate must be a number from 0 to 1, not '1.5'" "${DIR}/ads-rate.scn")
expect_failure(1 "FAIL ${DIR}/wait-too-long.scn:3: wait 1e9\n     the time to wait must be from 0 to 86400 seconds (one game day), not '1e9'" "${DIR}/wait-too-long.scn")
expect_failure(1 "FAIL ${DIR}/prefs-infinite.scn:2: prefs set PlayerCash 1e300 --float\n     \"1e300\" is not a finite number from -3.4e38 to 3.4e38" "${DIR}/prefs-infinite.scn")

# The report holds each scenario's result.
set(report "${CMAKE_CURRENT_BINARY_DIR}/bad-scripts-report.json")
file(REMOVE "${report}")
expect_failure(1 "1 passed, 1 failed" "${DIR}/../shop-floor.scn" "${DIR}/unknown-command.scn" --report "${report}")
file(READ "${report}" json)
string(JSON failed GET "${json}" failed)
string(JSON line GET "${json}" scenarios 1 line)
string(JSON message GET "${json}" scenarios 1 message)
string(JSON passed GET "${json}" scenarios 0 passed)
if(NOT failed EQUAL 1 OR NOT line EQUAL 4 OR NOT message STREQUAL "unknown command 'jump'" OR NOT passed)
  message(SEND_ERROR "the report says failed=${failed} line=${line} message='${message}' passed=${passed}")
  math(EXPR failures "${failures} + 1")
endif()
file(REMOVE "${report}")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} bad-script check(s) went wrong")
endif()
