# Every line of a test run fits in 100 characters. ctest pads every name to
# the longest one, so the longest name decides:
#   "<i>/<n> Test #<k>: <name> ...   Passed    0.12 sec"
# Run as: cmake -DCTEST=... -DBUILD=... -P names-fit.cmake
execute_process(COMMAND ${CTEST} -N WORKING_DIRECTORY ${BUILD} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed: ${listing}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" entries "${listing}")
list(LENGTH entries count)
string(LENGTH "${count}" digits)
math(EXPR room "99 - (3 * ${digits} + 10) - 25")
set(too_long "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${entry}")
  string(LENGTH "${name}" length)
  if(length GREATER room)
    string(APPEND too_long "\n  ${name} (${length})")
  endif()
endforeach()
if(too_long)
  message(FATAL_ERROR "test names longer than ${room} characters make ctest lines of 100 or more:${too_long}")
endif()
message(STATUS "every test name is at most ${room} characters")
