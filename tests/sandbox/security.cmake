pelvo_add_test(tst_sandbox_security SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_security.cpp LIBS pelvo_sandbox)
