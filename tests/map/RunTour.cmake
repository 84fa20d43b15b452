# Runs the app headless on one screen size with the map tour script and checks that every building
# was reached and its game requested, in the order the script taps them.
# Every run starts from empty storage, as on a fresh clone: no save file of an earlier run.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${APP} --headless --screen ${SCREEN} --storage ${WORK}/storage --documents ${WORK}/documents
          --script ${SCRIPT} --screenshot ${WORK}/shots
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the tour failed (${rc}):\n${all}")
endif()
string(REGEX MATCHALL "map: game [0-9]+ requested" got "${all}")
set(want "map: game 3 requested;map: game 4 requested;map: game 5 requested;map: game 2 requested;map: game 1 requested;map: game 7 requested;map: game 6 requested")
if(NOT got STREQUAL want)
  message(FATAL_ERROR "game requests were\n  ${got}\nnot\n  ${want}")
endif()
