pelvo_add_test(tst_receivables SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_receivables.cpp LIBS pelvo_receivables)
pelvo_add_test(tst_receivables_controller SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_receivables_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/fakeloader.h LIBS pelvo_receivables)
