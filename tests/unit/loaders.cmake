pelvo_add_test(tst_list_loaders SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_list_loaders.cpp ${CMAKE_CURRENT_LIST_DIR}/fakeloader.h LIBS pelvo_core pelvo_activity pelvo_history)
