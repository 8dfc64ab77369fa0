pelvo_add_test(tst_list_loaders_net SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_list_loaders_net.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_sandbox pelvo_activity)
pelvo_add_test(tst_activity_services SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_activity_services.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_sandbox pelvo_activity)
pelvo_add_test(tst_history_operations SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_history_operations.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_sandbox pelvo_history)
