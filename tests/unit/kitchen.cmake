pelvo_add_test(tst_kitchen_board SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_kitchen_board.cpp ${CMAKE_CURRENT_LIST_DIR}/fakeloader.h LIBS pelvo_core pelvo_kitchen)
