pelvo_add_test(tst_menu_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_menu_rules.cpp LIBS pelvo_menu GUI)
