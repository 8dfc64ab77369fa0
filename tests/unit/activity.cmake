pelvo_add_test(tst_activity_tile SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_activity_tile.cpp LIBS pelvo_core pelvo_activity pelvo_assets)
