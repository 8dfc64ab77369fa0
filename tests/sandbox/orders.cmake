pelvo_add_test(tst_sandbox_orders SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_orders.cpp LIBS pelvo_sandbox Qt6::WebSockets)
