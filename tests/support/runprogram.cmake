# cmake -DPROGRAM=<path> -DARGS=<a;b> -DEXPECT=<regex> -P runprogram.cmake
# Passes when the program exits with 0 and its standard output matches EXPECT.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${PROGRAM} ${ARGS} exited with ${rc}\n${out}${err}")
endif()
if(NOT out MATCHES "${EXPECT}")
    message(FATAL_ERROR "unexpected output of ${PROGRAM} ${ARGS}:\n${out}")
endif()
