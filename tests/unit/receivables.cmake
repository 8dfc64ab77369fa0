pelvo_add_test(tst_receivables SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_receivables.cpp LIBS pelvo_receivables)
