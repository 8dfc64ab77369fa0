pelvo_add_test(tst_e2e_reviews SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_reviews.cpp LIBS pelvo_e2ehost pelvo_reviews GUI)
