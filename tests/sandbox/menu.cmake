pelvo_add_test(tst_menu_admin SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_menu_admin.cpp
    LIBS pelvo_core pelvo_menu pelvo_sandbox Qt6::WebSockets GUI)
