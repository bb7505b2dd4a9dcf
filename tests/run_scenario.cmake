# Runs one scenario in a fresh copy of its folder, so that what it writes (settings
# files, exports) never touches the source tree. A scenario whose first line reads
# "# error: line N: reason" must stop with exit status 1 and exactly that line on
# standard error; any other must run to its end.
#   cmake -DTAVRO=<program> -DSCENARIO=<file.scn> -DSCRATCH=<dir> -P run_scenario.cmake
file(STRINGS "${SCENARIO}" first_line LIMIT_COUNT 1)
set(expected_error "")
if(first_line MATCHES "^# error: (.+)$")
    set(expected_error "${CMAKE_MATCH_1}")
endif()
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
if(expected_error STREQUAL "")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${SCENARIO}\n${errors}")
    endif()
elseif(NOT status EQUAL 1)
    message(FATAL_ERROR "${SCENARIO}: exit status ${status}, expected 1\n${errors}")
elseif(NOT errors STREQUAL "${expected_error}\n")
    message(FATAL_ERROR "${SCENARIO}: standard error was\n${errors}expected\n${expected_error}")
endif()
