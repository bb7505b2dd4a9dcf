# Places every generated hostile file through the driver: the files are made into a
# folder with the scenario and the settings file, which then runs as any scenario does.
#   cmake -DTAVRO=<program> -DMAKE_FILES=<make_hostile_files> -DSCENARIO=<file.scn>
#         -DSETTINGS=<tavro01.INI> -DSCRATCH=<dir> [-DKIND=--photos] -P place_hostile_files.cmake
set(folder "${SCRATCH}-files")
file(REMOVE_RECURSE "${folder}")
execute_process(COMMAND "${MAKE_FILES}" ${KIND} "${folder}/pictures" RESULT_VARIABLE made)
if(made EQUAL 3) # a tool that makes them is missing: the maker said which
    return()
elseif(NOT made EQUAL 0)
    message(FATAL_ERROR "cannot make the hostile files")
endif()
file(COPY "${SCENARIO}" "${SETTINGS}" DESTINATION "${folder}")
get_filename_component(scenario_file "${SCENARIO}" NAME)
set(SCENARIO "${folder}/${scenario_file}")
include("${CMAKE_CURRENT_LIST_DIR}/../run_scenario.cmake")
