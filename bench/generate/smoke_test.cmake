# One small run of the generator into a folder of its own, and its pictures checked; the folder
# goes when all is well (a failed run leaves it to look at).
# -D GENERATOR=<program>
include("${CMAKE_CURRENT_LIST_DIR}/temp_folder.cmake")
make_temp_folder(work)
execute_process(COMMAND "${GENERATOR}" "${work}/data" 200
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator: exit ${rc} in ${work}\n${out}${err}")
endif()
set(FILE "${work}/data/kordalin.mdb")
include("${CMAKE_CURRENT_LIST_DIR}/photos_test.cmake")
file(REMOVE_RECURSE "${work}")
