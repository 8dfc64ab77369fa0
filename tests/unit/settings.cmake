pelvo_add_test(tst_settings_form SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settings_form.cpp LIBS pelvo_core pelvo_ui pelvo_settings)
