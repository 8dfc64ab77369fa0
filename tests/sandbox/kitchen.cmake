pelvo_add_test(tst_sandbox_kitchen SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_kitchen.cpp LIBS pelvo_sandbox Qt6::WebSockets)
