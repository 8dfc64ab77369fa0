pelvo_add_test(tst_translator SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_translator.cpp LIBS pelvo_core pelvo_assets)
