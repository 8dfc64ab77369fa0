pelvo_add_test(tst_sandbox_staff SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sandbox_staff.cpp LIBS pelvo_sandbox)
pelvo_add_test(tst_staff_repository SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_staff_repository.cpp LIBS pelvo_core pelvo_sandbox)
pelvo_add_test(tst_staff_viewmodels SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_staff_viewmodels.cpp LIBS pelvo_staff pelvo_core pelvo_assets pelvo_sandbox GUI)
