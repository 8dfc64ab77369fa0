pelvo_add_test(tst_e2e_order SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_order.cpp LIBS pelvo_e2ehost pelvo_order GUI)
