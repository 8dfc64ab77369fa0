# cmake -DQMLLINT=<qmllint> -DIMPORT_DIR=<build>/qml -DSOURCE_DIR=<top> -DBASELINE=<file> [-DUPDATE=ON]
#     -P qmllint.cmake
# Lints every QML file of our modules against the built modules (their qmldir files declare what
# they depend on) and fails on a finding of the kinds that hide bugs (unknown types and properties,
# unqualified access, failed imports, handlers without a signal) that the baseline does not list.
# The baseline names findings by file and message, without line numbers; UPDATE=ON rewrites it.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${SOURCE_DIR}/src/*.qml)
list(FILTER files INCLUDE REGEX "/qml/")
list(SORT files)
set(report ${CMAKE_CURRENT_BINARY_DIR}/qmllint-report.json)
execute_process(COMMAND ${QMLLINT} -I ${IMPORT_DIR} --json ${report}
                        --unqualified warning --type warning --property warning --import warning
                        --signal warning --alias warning
                        --deprecated info --required info --deferred-property-id info --with info
                        --unused-imports info --multiline-strings info ${files}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT EXISTS ${report})
    message(FATAL_ERROR "qmllint wrote no report (${rc}):\n${err}")
endif()
file(READ ${report} json)

set(found)
string(JSON nfiles LENGTH "${json}" files)
math(EXPR last "${nfiles} - 1")
foreach(i RANGE ${last})
    string(JSON path GET "${json}" files ${i} filename)
    file(RELATIVE_PATH path ${SOURCE_DIR} ${path})
    string(JSON success GET "${json}" files ${i} success)
    string(JSON nwarnings LENGTH "${json}" files ${i} warnings)
    if(nwarnings EQUAL 0)
        continue()
    endif()
    math(EXPR wlast "${nwarnings} - 1")
    foreach(j RANGE ${wlast})
        string(JSON type GET "${json}" files ${i} warnings ${j} type)
        if(NOT type STREQUAL "warning" AND NOT type STREQUAL "critical")
            continue()
        endif()
        string(JSON text GET "${json}" files ${i} warnings ${j} message)
        string(REGEX REPLACE "[;\n]" " " text "${text}")
        string(REGEX REPLACE "[][]" "'" text "${text}")
        list(APPEND found "${path}: ${text}")
    endforeach()
endforeach()
list(SORT found)

if(UPDATE)
    list(JOIN found "\n" lines)
    file(WRITE ${BASELINE} "${lines}\n")
    list(LENGTH found n)
    message(STATUS "baseline written with ${n} findings")
    return()
endif()

file(STRINGS ${BASELINE} known)
set(new)
foreach(entry IN LISTS found)
    list(FIND known "${entry}" at)
    if(at EQUAL -1)
        list(APPEND new "${entry}")
    else()
        list(REMOVE_AT known ${at})
    endif()
endforeach()
if(known)
    list(JOIN known "\n  " gone)
    message(STATUS "no longer found (take them out of the baseline):\n  ${gone}")
endif()
if(new)
    list(JOIN new "\n  " lines)
    message(FATAL_ERROR "qmllint findings not in ${BASELINE}:\n  ${lines}\n(see ${report} for lines and columns)")
endif()
