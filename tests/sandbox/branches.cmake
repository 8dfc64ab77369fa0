pelvo_add_test(tst_branch_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_branch_list.cpp LIBS pelvo_core pelvo_sandbox)
