pelvo_add_test(tst_e2e_activity SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_activity.cpp LIBS pelvo_e2ehost GUI)
