# The same scenario played twice from fresh data folders gives its movie the
# same score and the same earnings, as the store keeps them.
# Usage: cmake -DBINARY=packs-pictures -DSCENARIO=file.scn -DDIR=scratch -P SameScore.cmake
foreach(run 1 2)
  set(data "${DIR}/same-score-${run}")
  file(REMOVE_RECURSE "${data}")
  execute_process(COMMAND "${BINARY}" run "${SCENARIO}" --data-dir "${data}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run} of ${SCENARIO} failed: ${out} ${err}")
  endif()
  execute_process(COMMAND "${BINARY}" prefs get MovieFacts --data-dir "${data}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE facts ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run} kept no movie facts: ${err}")
  endif()
  string(JSON score${run} GET "${facts}" "Movie_1.mp4" score)
  string(JSON earnings${run} GET "${facts}" "Movie_1.mp4" earnings)
  file(REMOVE_RECURSE "${data}")
endforeach()
message(STATUS "scores ${score1} and ${score2}, earnings ${earnings1} and ${earnings2}")
if(NOT score1 EQUAL score2 OR NOT earnings1 EQUAL earnings2)
  message(FATAL_ERROR "the same take scored ${score1} then ${score2}, and earned ${earnings1} then ${earnings2}")
endif()
