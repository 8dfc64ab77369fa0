pelvo_add_test(tst_bill_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bill_rules.cpp LIBS pelvo_core pelvo_ui pelvo_bill)
