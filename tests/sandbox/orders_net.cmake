pelvo_add_test(tst_order_exactly_once SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_order_exactly_once.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_order pelvo_sandbox)
pelvo_add_test(tst_bill_holders SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bill_holders.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_sandbox)
pelvo_add_test(tst_order_floor_wiring SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_order_floor_wiring.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_order pelvo_sandbox)
pelvo_add_test(tst_bill_operations SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bill_operations.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_sandbox)
