pelvo_add_test(tst_e2e_menu SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_menu.cpp LIBS pelvo_e2ehost pelvo_menu GUI)
