pelvo_add_test(tst_sandbox_config SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_config.cpp LIBS pelvo_sandbox Qt6::WebSockets)
