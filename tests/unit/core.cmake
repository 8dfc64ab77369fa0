pelvo_add_test(tst_translator SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_translator.cpp LIBS pelvo_core pelvo_assets)
pelvo_add_test(tst_api_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_api_rules.cpp LIBS pelvo_core pelvo_assets)

# The keyring test runs on a private session bus of its own so that it never touches a user's keyring.
qt_add_executable(tst_keychain_store ${CMAKE_CURRENT_LIST_DIR}/tst_keychain_store.cpp)
target_link_libraries(tst_keychain_store PRIVATE Qt6::Test Qt6::DBus pelvo_core)
find_program(DBUS_RUN_SESSION dbus-run-session)
if(DBUS_RUN_SESSION)
    add_test(NAME tst_keychain_store COMMAND ${DBUS_RUN_SESSION} -- $<TARGET_FILE:tst_keychain_store>)
    set_tests_properties(tst_keychain_store PROPERTIES TIMEOUT 120 ENVIRONMENT
        "PELVO_PRIVATE_BUS=1;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/home/tst_keychain_store/data;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/home/tst_keychain_store/config;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/home/tst_keychain_store/run")
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/home/tst_keychain_store/run)
else()
    add_test(NAME tst_keychain_store COMMAND tst_keychain_store)
endif()
