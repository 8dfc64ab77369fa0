# Read over the accessibility bus by a separate process (Debian's python3-pyatspi bindings).
pelvo_add_test(tst_e2e_atspi SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_atspi.cpp LIBS pelvo_e2ehost GUI)
target_compile_definitions(tst_e2e_atspi PRIVATE PELVO_ATSPI_DUMP="${CMAKE_SOURCE_DIR}/tests/support/atspi_dump.py")
set_property(TEST tst_e2e_atspi APPEND PROPERTY ENVIRONMENT "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")
