# What the MinGW-w64 toolchain files share; each sets VELLICOR_MINGW_TARGET
# (the compiler's target triplet) and VELLICOR_WINE (the Wine loader that
# runs its programs) before including this file.

set(CMAKE_SYSTEM_NAME Windows)

# The posix-threads compilers: std::thread and friends work without extras.
set(CMAKE_C_COMPILER ${VELLICOR_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELLICOR_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${VELLICOR_MINGW_TARGET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELLICOR_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static, so that a program runs on Windows without MinGW's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The window and the benchmarks need Qt and Google Benchmark built for
# Windows, which Debian does not ship: off unless asked for.
set(VELLICOR_BUILD_WINDOW OFF CACHE BOOL "Build the desktop program (Qt 6, QScintilla)")
set(VELLICOR_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks (Google Benchmark)")

# ctest runs the test programs through Wine unless told otherwise.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELLICOR_WINE})
endif()
