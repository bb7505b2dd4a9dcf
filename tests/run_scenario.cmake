# Runs one scenario in a fresh copy of its folder, so that what it writes (settings
# files, exports) never touches the source tree.
#   cmake -DTAVRO=<program> -DSCENARIO=<file.scn> -DSCRATCH=<dir> -P run_scenario.cmake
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
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SCENARIO}\n${errors}")
endif()
