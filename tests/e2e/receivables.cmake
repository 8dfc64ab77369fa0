pelvo_add_test(tst_e2e_receivables SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_receivables.cpp LIBS pelvo_e2ehost pelvo_receivables GUI)
