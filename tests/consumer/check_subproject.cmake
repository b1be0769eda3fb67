# Run in a parent's build tree: the parent built its program, and none of ours, and its install
# holds its program and nothing of ours.
execute_process(COMMAND ./consumer RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the parent's program failed")
endif()
file(GLOB_RECURSE programs LIST_DIRECTORIES false DoubleEndedLinkedList)
if(programs)
    message(FATAL_ERROR "a parent's build built our program: ${programs}")
endif()
file(REMOVE_RECURSE prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install . --prefix prefix RESULT_VARIABLE status)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${CMAKE_CURRENT_BINARY_DIR}/prefix
    prefix/*)
if(NOT status EQUAL 0 OR NOT installed STREQUAL "bin/consumer")
    message(FATAL_ERROR "a parent's install should hold only bin/consumer, not: ${installed}")
endif()
message(STATUS "the parent built and installed only its own program")
