pelvo_add_test(tst_e2e_reports SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_reports.cpp LIBS pelvo_e2ehost pelvo_reports GUI)
