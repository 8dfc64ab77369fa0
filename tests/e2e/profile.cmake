pelvo_add_test(tst_e2e_profile SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_profile.cpp LIBS pelvo_e2ehost GUI)
