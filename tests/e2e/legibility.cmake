pelvo_add_test(tst_e2e_legibility SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_legibility.cpp LIBS pelvo_e2ehost GUI)
