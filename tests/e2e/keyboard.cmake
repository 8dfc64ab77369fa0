pelvo_add_test(tst_e2e_keyboard SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_keyboard.cpp LIBS pelvo_e2ehost GUI)
