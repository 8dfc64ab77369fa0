pelvo_add_test(tst_sandbox_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_frame.cpp LIBS pelvo_sandbox Qt6::WebSockets)
