pelvo_add_test(tst_security SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_security.cpp LIBS pelvo_security GUI)
