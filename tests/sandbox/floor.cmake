pelvo_add_test(tst_sandbox_floor SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_floor.cpp LIBS pelvo_sandbox Qt6::WebSockets)
