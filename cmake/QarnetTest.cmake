# qarnet_add_test(NAME SOURCES files... LIBS libs...)
# One Qt Test executable, run headless with a data folder and a share folder
# copied by the test itself from the build's share folder (see tests/support);
# settings and user folders point into the build tree, never the real ones.
function(qarnet_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE qarnet_testsupport ${ARG_LIBS} Qt6::Test)
    add_dependencies(${name} qarnet_database qarnet_resources)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;FC_LANG=zh-cn;QTEST_DISABLE_STACK_DUMP=1;QARNET_TEST_SHARE=${QARNET_SHARE_DIR};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data"
        TIMEOUT 600)
endfunction()
