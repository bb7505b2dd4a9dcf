# Runs the driver on a scenario that must fail, in a fresh copy of its folder: the run
# ends with exit status 1 and exactly one line on standard error, the one its first
# line names ("# error: line N: reason").
#   cmake -DTAVRO=<program> -DSCENARIO=<file.scn> -DSCRATCH=<dir> -P run_failing.cmake
file(STRINGS "${SCENARIO}" first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^# error: (.+)$")
    message(FATAL_ERROR "${SCENARIO}: the first line must be \"# error: line N: reason\"")
endif()
set(expected "${CMAKE_MATCH_1}")
get_filename_component(scenario_dir "${SCENARIO}" DIRECTORY)
get_filename_component(scenario_file "${SCENARIO}" NAME)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
file(COPY "${scenario_dir}/" DESTINATION "${SCRATCH}")
execute_process(
    COMMAND "${TAVRO}" --run "${scenario_file}"
    WORKING_DIRECTORY "${SCRATCH}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
    message(FATAL_ERROR "${SCENARIO}: exit status ${status}, expected 1\n${errors}")
endif()
if(NOT errors STREQUAL "${expected}\n")
    message(FATAL_ERROR "${SCENARIO}: standard error was\n${errors}expected\n${expected}")
endif()
