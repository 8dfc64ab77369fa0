pelvo_add_test(tst_review_records SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_review_records.cpp LIBS pelvo_core)
pelvo_add_test(tst_reviews_controller SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reviews_controller.cpp ${CMAKE_CURRENT_LIST_DIR}/fakeloader.h LIBS pelvo_reviews)
