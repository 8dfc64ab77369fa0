pelvo_add_test(tst_e2e_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_startup.cpp LIBS pelvo_e2ehost GUI)

# --help and --version answer on the terminal and exit, without a display: the platform is one
# that cannot start, so a window would fail the run.
foreach(arg IN ITEMS --help -h --version -v)
    if(arg MATCHES "^-(-help|h)$")
        set(expect "^Usage: [^\n]*pelvo \\[options\\]\n.*--version")
    else()
        set(expect "^pelvo ${PROJECT_VERSION}\n$")
    endif()
    add_test(NAME pelvo_cli${arg} COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:pelvo> -DARGS=${arg}
             "-DEXPECT=${expect}" -P ${CMAKE_SOURCE_DIR}/tests/support/runprogram.cmake)
    set_tests_properties(pelvo_cli${arg} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;DISPLAY=;WAYLAND_DISPLAY=" TIMEOUT 30 LABELS cli)
endforeach()
