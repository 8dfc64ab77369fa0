pelvo_add_test(tst_translator SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_translator.cpp LIBS pelvo_core pelvo_assets)
pelvo_add_test(tst_translation_tables SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_translation_tables.cpp LIBS Qt6::Core)
target_compile_definitions(tst_translation_tables PRIVATE PELVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
