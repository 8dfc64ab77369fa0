pelvo_add_test(tst_history_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_history_view.cpp LIBS pelvo_core pelvo_history pelvo_assets)
