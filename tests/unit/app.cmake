pelvo_add_test(tst_keepawake SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keepawake.cpp LIBS pelvo_app)
