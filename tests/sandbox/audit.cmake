pelvo_add_test(tst_sandbox_audit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_audit.cpp LIBS pelvo_sandbox)
