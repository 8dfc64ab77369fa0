pelvo_add_test(tst_cart SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cart.cpp LIBS pelvo_core pelvo_order)
pelvo_add_test(tst_catalogue SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_catalogue.cpp LIBS pelvo_core)
pelvo_add_test(tst_order_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_order_layout.cpp LIBS pelvo_core pelvo_order)
pelvo_add_test(tst_catalogue_holders SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_catalogue_holders.cpp LIBS pelvo_core)
