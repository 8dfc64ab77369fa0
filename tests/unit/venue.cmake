pelvo_add_test(tst_venue_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_venue_rules.cpp LIBS pelvo_tables_admin pelvo_branches GUI)
pelvo_add_test(tst_venue_forms SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_venue_forms.cpp LIBS pelvo_tables_admin pelvo_branches)
