# Places every generated hostile file through the driver, in a fresh folder:
#   cmake -DTAVRO=<program> -DMAKE_FILES=<make_hostile_files> -DSCENARIO=<file.scn>
#         -DSETTINGS=<tavro01.INI> -DSCRATCH=<dir> -P place_hostile_files.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${MAKE_FILES}" "${SCRATCH}/pictures" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "cannot make the hostile files")
endif()
file(COPY "${SCENARIO}" "${SETTINGS}" DESTINATION "${SCRATCH}")
get_filename_component(scenario_file "${SCENARIO}" NAME)
execute_process(
    COMMAND "${TAVRO}" --run "${scenario_file}"
    WORKING_DIRECTORY "${SCRATCH}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SCENARIO}\n${errors}")
endif()
