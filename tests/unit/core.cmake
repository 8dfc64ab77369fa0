pelvo_add_test(tst_translator SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_translator.cpp LIBS pelvo_core pelvo_assets)
pelvo_add_test(tst_api_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_api_rules.cpp LIBS pelvo_core pelvo_assets)
