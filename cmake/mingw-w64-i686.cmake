# Cross build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VELLICOR_MINGW_TARGET i686-w64-mingw32)
set(VELLICOR_WINE wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
