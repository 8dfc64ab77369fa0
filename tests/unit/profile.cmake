pelvo_add_test(tst_profile SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_profile.cpp LIBS pelvo_profile)
