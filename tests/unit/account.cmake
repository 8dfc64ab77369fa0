pelvo_add_test(tst_account_deletion SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_account_deletion.cpp LIBS pelvo_account)
