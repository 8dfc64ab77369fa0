# The installed tree a packager gets, validated as a desktop would read it.
add_test(NAME pelvo_install_tree COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
         -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-check -DAPP_ID=${PELVO_APP_ID}
         "-DSIZES=16;24;32;48;64;128;256;512" -P ${CMAKE_SOURCE_DIR}/tests/support/checkinstall.cmake)
set_tests_properties(pelvo_install_tree PROPERTIES TIMEOUT 120 LABELS packaging)
