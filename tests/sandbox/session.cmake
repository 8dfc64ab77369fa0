pelvo_add_test(tst_auth_controller SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_auth_controller.cpp LIBS pelvo_core pelvo_sandbox)
