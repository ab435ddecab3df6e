# cmake -DLINKS=widget_free_links.txt -DCLI=path/to/qarnet-cli -P check_widget_free.cmake
# Fails when a library that must stay without widgets links Qt Gui or Widgets,
# or when the batch tool loads either library.
cmake_minimum_required(VERSION 3.25)

set(forbidden "Qt6::Gui" "Qt6::Widgets")

file(STRINGS ${LINKS} lines)
set(failures "")
foreach(line ${lines})
    # "target: library library ..."
    string(FIND "${line}" ": " colon)
    string(SUBSTRING "${line}" 0 ${colon} target)
    math(EXPR rest "${colon} + 2")
    string(SUBSTRING "${line}" ${rest} -1 closure)
    separate_arguments(closure UNIX_COMMAND "${closure}")
    foreach(library ${forbidden})
        if(library IN_LIST closure)
            string(APPEND failures "${target} links ${library}\n")
        endif()
    endforeach()
endforeach()

execute_process(COMMAND ldd ${CLI} OUTPUT_VARIABLE loaded RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    string(APPEND failures "ldd ${CLI} failed (${status})\n")
endif()
string(REGEX MATCHALL "libQt6(Gui|Widgets)[^ \t\n]*" gui "${loaded}")
if(gui)
    string(APPEND failures "qarnet-cli loads ${gui}\n")
endif()
if(NOT loaded MATCHES "libQt6Core")
    string(APPEND failures "ldd shows no Qt Core for ${CLI}: the check would see nothing\n")
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "no Gui or Widgets in: ${CLI} and the libraries listed in ${LINKS}")
