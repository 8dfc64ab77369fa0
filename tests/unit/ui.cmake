pelvo_add_test(tst_ui_palette SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_palette.cpp LIBS pelvo_ui)
pelvo_add_test(tst_ui_glass SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_glass.cpp LIBS pelvo_ui Qt6::Quick GUI)
pelvo_add_test(tst_ui_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_layout.cpp LIBS pelvo_ui)
pelvo_add_test(tst_money SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_money.cpp LIBS pelvo_ui)
