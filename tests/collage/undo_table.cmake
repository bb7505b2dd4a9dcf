# Runs the undo table: writes a scenario that takes each step of undo_steps.table, undoes
# it (the collage as before the step, element by element), redoes it (as after) and
# checks the edit menu's captions on the way, then runs it with the driver in a fresh copy
# of the collage scenarios' folder.
#   cmake -DTAVRO=<program> -DTABLE=<table> -DFOLDER=<dir> -DSCRATCH=<dir> -P undo_table.cmake
set(state "Form2.Picture1 Form2.Imagex Form2.Labelx Form2.Label1 Form2.BackColor Form1.maxid \
Form1.labelno Form1.kankaku Form1.maxtop Form1.sw Form1.Text1 Form1.Text2 Form1.Label11 \
Form1.m11 Form1.al11 Form1.m121 Form1.m131 Form1.m141 Form1.m21 Form1.scwid11 Form1.m221 \
Form1.m711 Module1.titleshown")
set(scenario "launch\nexpect Form1.undo1.Enabled false\nexpect Form1.redo1.Enabled false\n")
string(APPEND scenario "folder Form1.Dir1 album/photos\nclick Form1.m11(1)\n")
file(STRINGS "${TABLE}" rows ENCODING UTF-8)
set(step 0)
foreach(row IN LISTS rows)
    if(row MATCHES "^#" OR row STREQUAL "")
        continue()
    endif()
    if(NOT row MATCHES "^([^|]+) \\| (.+)$")
        message(FATAL_ERROR "undo table: bad row: ${row}")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(lines "${CMAKE_MATCH_2}")
    set(preparation "")
    if(lines MATCHES "^(.+) :: (.+)$")
        set(preparation "${CMAKE_MATCH_1}\n")
        set(lines "${CMAKE_MATCH_2}")
    endif()
    string(REPLACE " ; " "\n" lines "${lines}")
    string(REPLACE " ; " "\n" preparation "${preparation}")
    math(EXPR step "${step} + 1")
    string(APPEND scenario
        "# ${step}: ${name}\n"
        "${preparation}"
        "save-dump ${step}-before.json ${state}\n"
        "${lines}\n"
        "expect Form1.undo1.Caption \"元に戻す（${name}）\"\n"
        "expect Form1.redo1.Enabled false\n"
        "save-dump ${step}-after.json ${state}\n"
        "click Form1.undo1\n"
        "save-dump ${step}-undone.json ${state}\n"
        "expect-same-file ${step}-before.json ${step}-undone.json\n"
        "expect Form1.redo1.Caption \"やり直し（${name}）\"\n"
        "click Form1.redo1\n"
        "save-dump ${step}-redone.json ${state}\n"
        "expect-same-file ${step}-after.json ${step}-redone.json\n"
        "expect Form1.redo1.Enabled false\n")
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
file(COPY "${FOLDER}/" DESTINATION "${SCRATCH}")
file(WRITE "${SCRATCH}/undo_steps.scn" "${scenario}")
execute_process(
    COMMAND "${TAVRO}" --run undo_steps.scn
    WORKING_DIRECTORY "${SCRATCH}"
    RESULT_VARIABLE status
    ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SCRATCH}/undo_steps.scn\n${errors}")
endif()
