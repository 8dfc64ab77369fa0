pelvo_add_test(tst_staff_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_staff_rules.cpp LIBS pelvo_staff)
