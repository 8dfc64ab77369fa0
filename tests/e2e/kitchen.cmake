pelvo_add_test(tst_e2e_kitchen SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_kitchen.cpp LIBS pelvo_e2ehost pelvo_kitchen GUI)
