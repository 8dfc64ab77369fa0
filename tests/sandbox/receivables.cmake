pelvo_add_test(tst_receivables_net SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_receivables_net.cpp LIBS pelvo_core pelvo_sandbox)
