pelvo_add_test(tst_e2e_bill SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_bill.cpp LIBS pelvo_e2ehost pelvo_bill GUI)
