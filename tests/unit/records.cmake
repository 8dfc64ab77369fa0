pelvo_add_test(tst_records SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_records.cpp LIBS pelvo_core)
pelvo_add_test(tst_tablestate SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tablestate.cpp LIBS pelvo_core)
pelvo_add_test(tst_ordered_json SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ordered_json.cpp LIBS pelvo_core)
