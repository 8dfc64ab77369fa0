pelvo_add_test(tst_keepawake SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keepawake.cpp LIBS pelvo_app)
pelvo_add_test(tst_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window.cpp LIBS pelvo_app GUI)
pelvo_add_test(tst_notices SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_notices.cpp LIBS pelvo_app)
pelvo_add_test(tst_router SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_router.cpp LIBS pelvo_app)
