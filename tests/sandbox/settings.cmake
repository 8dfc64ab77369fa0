pelvo_add_test(tst_settings_screen_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settings_screen_model.cpp ${CMAKE_CURRENT_LIST_DIR}/netfixture.h LIBS pelvo_core pelvo_sandbox pelvo_settings)
