# The page's toolchain: Emscripten's own, from Debian's package, so that a machine without it
# says so first. Another Emscripten is named with -DCMAKE_TOOLCHAIN_FILE=<its Emscripten.cmake>.
set(dll_emscripten_toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${dll_emscripten_toolchain})
    message(FATAL_ERROR "The page is built with Emscripten, which is not installed: "
        "apt-get install emscripten node-acorn (Debian's packages), or name another "
        "Emscripten's toolchain: -DCMAKE_TOOLCHAIN_FILE=<emsdk>/upstream/emscripten/cmake/"
        "Modules/Platform/Emscripten.cmake")
endif()
include(${dll_emscripten_toolchain})
