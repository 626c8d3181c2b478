# Runs tavrel-sim with ARGS (a ;-list) and compares its standard output,
# standard error and exit status with the files NAME.out, NAME.err, NAME.status
# in EXPECTED. A missing .out or .err file means "must be empty".
execute_process(COMMAND ${TAVREL_SIM} ${ARGS}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status
                WORKING_DIRECTORY ${WORKDIR})
set(expected_out "")
set(expected_err "")
if(EXISTS ${EXPECTED}/${NAME}.out)
  file(READ ${EXPECTED}/${NAME}.out expected_out)
endif()
if(EXISTS ${EXPECTED}/${NAME}.err)
  file(READ ${EXPECTED}/${NAME}.err expected_err)
endif()
file(READ ${EXPECTED}/${NAME}.status expected_status)
string(STRIP "${expected_status}" expected_status)
set(failed "")
if(NOT status STREQUAL expected_status)
  string(APPEND failed "exit status ${status}, expected ${expected_status}\n")
endif()
if(NOT out STREQUAL expected_out)
  string(APPEND failed "standard output differs:\n${out}\n")
endif()
if(NOT err STREQUAL expected_err)
  string(APPEND failed "standard error differs:\n${err}\n")
endif()
if(failed)
  message(FATAL_ERROR "${NAME}: ${failed}")
endif()
