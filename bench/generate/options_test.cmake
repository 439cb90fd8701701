# Options are never taken for the output folder: help is shown, and nothing is made.
# -D GENERATOR=<program>; it runs in an empty folder of its own.
include("${CMAKE_CURRENT_LIST_DIR}/temp_folder.cmake")
make_temp_folder(WORK)

execute_process(COMMAND "${GENERATOR}" --help WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "usage: kordalin_generate")
  message(FATAL_ERROR "--help: exit ${rc}, output '${out}${err}'")
endif()

foreach(arg -h -x --folder)
  execute_process(COMMAND "${GENERATOR}" ${arg} WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(arg STREQUAL "-h")
    set(expected 0)
  else()
    set(expected 2)
  endif()
  if(NOT rc EQUAL expected OR NOT "${out}${err}" MATCHES "usage: kordalin_generate")
    message(FATAL_ERROR "${arg}: exit ${rc}, output '${out}${err}'")
  endif()
endforeach()

file(GLOB made "${WORK}/*")
if(made)
  message(FATAL_ERROR "an option made files: ${made}")
endif()
file(REMOVE_RECURSE "${WORK}")
