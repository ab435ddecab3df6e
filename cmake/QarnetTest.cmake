# qarnet_add_test(NAME SOURCES files... LIBS libs...)
# One Qt Test executable, run headless with a copy of the delivered
# application folder made by the test itself (see tests/support).
function(qarnet_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE qarnet_testsupport ${ARG_LIBS} Qt6::Test)
    add_dependencies(${name} qarnet_database qarnet_resources)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;QTEST_DISABLE_STACK_DUMP=1;QARNET_APP_TEMPLATE=${QARNET_APP_DIR}"
        TIMEOUT 600)
endfunction()
