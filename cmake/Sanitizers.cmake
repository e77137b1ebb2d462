# Instrumented builds, each in a build folder of its own.
#
# VELLICOR_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on every
#   target; the first report ends the program, so no fault scrolls past.
# VELLICOR_BUILD_FUZZER: the libFuzzer target (clang only); implies the
#   sanitizers and adds coverage instrumentation to everything it links.

# Both options are declared with the others in the top CMakeLists.txt.

if(VELLICOR_BUILD_FUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELLICOR_BUILD_FUZZER needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-14)")
  endif()
  set(VELLICOR_SANITIZE ON CACHE BOOL "" FORCE)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VELLICOR_SANITIZE)
  set(_vellicor_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${_vellicor_sanitizers} -fno-omit-frame-pointer)
  add_link_options(${_vellicor_sanitizers})
endif()
