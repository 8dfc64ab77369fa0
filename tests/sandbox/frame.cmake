pelvo_add_test(tst_sandbox_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_frame.cpp LIBS pelvo_sandbox Qt6::WebSockets)
pelvo_add_test(tst_sandbox_hardening SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_hardening.cpp LIBS pelvo_sandbox)
