# PDFs are written with text, so this one runs as a GUI application.
pelvo_add_test(tst_reports_net SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reports_net.cpp LIBS pelvo_core pelvo_sandbox Qt6::Gui GUI)
