# cpack makes a .deb and a .tar.gz of the install: the program, the headers, the CMake package,
# the pkg-config file, the gdb printer and the LLDB formatters. One package, since the program is
# the header's only companion and both are small; its architecture is the machine's, for the
# program.
set(CPACK_PACKAGE_NAME doubleendedlinkedlist)
set(CPACK_PACKAGE_VENDOR "DoubleEndedLinkedList maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "DoubleEndedLinkedList maintainers <maintainers@example.org>")
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The summary is the first line of the .deb's Description; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The header-only C++17 list dll::DLL keeps both ends and its length, with O(1) insertion and\n"
    "removal at either end and at an iterator, sort, merge and splice. The package holds the\n"
    "headers, a CMake package (find_package(DoubleEndedLinkedList)), a pkg-config file, a gdb\n"
    "pretty-printer, LLDB formatters and the demonstration program.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")

set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackOptions.cmake)

include(CPack)
