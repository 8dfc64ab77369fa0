pelvo_add_test(tst_api_client SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_api_client.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_sandbox)
pelvo_add_test(tst_realtime SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_realtime.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_sandbox)
pelvo_add_test(tst_sandbox_auth SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_auth.cpp LIBS pelvo_sandbox)
pelvo_add_test(tst_pinning_tls SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pinning_tls.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_sandbox)
<<<<<<< HEAD
pelvo_add_test(tst_writes_once SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_writes_once.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_tables_admin pelvo_menu pelvo_branches pelvo_staff pelvo_settings pelvo_security pelvo_account pelvo_reviews pelvo_sandbox GUI)
=======
pelvo_add_test(tst_writes_once SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_writes_once.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_tables_admin pelvo_menu pelvo_branches pelvo_staff pelvo_settings pelvo_security pelvo_account pelvo_reviews pelvo_sandbox GUI)
>>>>>>> forms1
