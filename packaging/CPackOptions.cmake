# Read by cpack for each generator: the .deb installs under /usr, and the tarball unpacks to
# bin/, include/ and share/ wherever it is put.
if(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()
