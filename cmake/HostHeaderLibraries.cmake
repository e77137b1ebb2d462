# vellicor-cli uses two header-only libraries, CLI11 and nlohmann/json, that
# Debian installs for the build machine only. Their headers suit any target,
# but their package files name /usr/include, which would put the build
# machine's C library headers before the target's. A cross build gets a
# prefix of its own instead, holding links to just these headers and package
# files; the package files find their headers relative to where they lie.

set(_vellicor_host_prefix ${CMAKE_BINARY_DIR}/host-headers)
foreach(_entry include/CLI include/nlohmann share/cmake/CLI11 share/cmake/nlohmann_json)
  set(_link ${_vellicor_host_prefix}/usr/${_entry})
  if(EXISTS /usr/${_entry} AND NOT EXISTS ${_link})
    get_filename_component(_parent ${_link} DIRECTORY)
    file(MAKE_DIRECTORY ${_parent})
    file(CREATE_LINK /usr/${_entry} ${_link} SYMBOLIC)
  endif()
endforeach()
list(APPEND CMAKE_FIND_ROOT_PATH ${_vellicor_host_prefix})
