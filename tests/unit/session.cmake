pelvo_add_test(tst_signin_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_signin_rules.cpp LIBS pelvo_core)
