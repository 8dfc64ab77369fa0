pelvo_add_test(tst_sandbox_reviews SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_reviews.cpp LIBS pelvo_sandbox Qt6::WebSockets)
