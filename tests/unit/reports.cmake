pelvo_add_test(tst_reports SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reports.cpp ${CMAKE_CURRENT_LIST_DIR}/fakeloader.h LIBS pelvo_core pelvo_reports)
