pelvo_add_test(tst_venue_repositories SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_venue_repositories.cpp LIBS pelvo_core pelvo_sandbox Qt6::WebSockets)
