# qmllint over our QML modules, against the built modules; new findings fail.
find_program(PELVO_QMLLINT qmllint PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin NO_DEFAULT_PATH)
if(PELVO_QMLLINT)
    add_test(NAME qmllint_modules COMMAND ${CMAKE_COMMAND} -DQMLLINT=${PELVO_QMLLINT} -DIMPORT_DIR=${CMAKE_BINARY_DIR}/qml
             -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBASELINE=${CMAKE_SOURCE_DIR}/tests/lint/qmllint-baseline.txt
             -P ${CMAKE_SOURCE_DIR}/tests/support/qmllint.cmake)
    set_tests_properties(qmllint_modules PROPERTIES TIMEOUT 300 LABELS lint)
endif()
