pelvo_add_test(tst_state_holder SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_state_holder.cpp ${CMAKE_CURRENT_LIST_DIR}/fakeloader.h LIBS pelvo_core pelvo_assets)
pelvo_add_test(tst_app_providers SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_app_providers.cpp ${CMAKE_CURRENT_LIST_DIR}/fakeloader.h LIBS pelvo_core pelvo_assets)
pelvo_add_test(tst_filters SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filters.cpp LIBS pelvo_core)
pelvo_add_test(tst_list_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_list_model.cpp LIBS pelvo_core)
