pelvo_add_test(tst_e2e_staff SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_staff.cpp LIBS pelvo_e2ehost GUI)
