# Cross build for 64-bit Windows with Debian's MinGW-w64
# (g++-mingw-w64-x86-64). Its long double is the same x87 extended type as
# on 32-bit Windows; it runs under a 64-bit Wine where 32-bit programs
# cannot run at all.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(VELLICOR_MINGW_TARGET x86_64-w64-mingw32)
# Debian's "wine" picks the 32-bit loader whenever wine32 is installed.
if(EXISTS /usr/lib/wine/wine64)
  set(VELLICOR_WINE /usr/lib/wine/wine64)
else()
  set(VELLICOR_WINE wine64)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
