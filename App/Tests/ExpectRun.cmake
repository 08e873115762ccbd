# cmake -DCOMMAND=<;-list> -DEXIT=<status> -DOUTPUT=<regex> -P ExpectRun.cmake
# Runs COMMAND and fails unless it exits with EXIT and its stdout and stderr together match OUTPUT.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL EXIT)
    message(FATAL_ERROR "exit status ${status}, expected ${EXIT}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${OUTPUT}")
    message(FATAL_ERROR "output does not match '${OUTPUT}':\n${out}${err}")
endif()
