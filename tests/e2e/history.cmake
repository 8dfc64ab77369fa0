pelvo_add_test(tst_e2e_history SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_history.cpp LIBS pelvo_e2ehost GUI)
