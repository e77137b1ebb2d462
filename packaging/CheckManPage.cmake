# Checks that the manual page names every option that `vellicor-cli --help`
# lists, and names no option that the program does not have.
#   cmake -DCLI=path/to/vellicor-cli -DMAN_PAGE=path/to/vellicor-cli.1 -P CheckManPage.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${CLI}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLI} --help failed with ${status}")
endif()
file(READ "${MAN_PAGE}" page)
# roff writes a hyphen that must stay one as \-.
string(REPLACE "\\-" "-" page "${page}")

# An option is a dash or two, then letters, after a space, a comma or a line start.
function(options_in text result)
  string(REGEX MATCHALL "(^|[\n ,(])--?[a-z][-a-z]*" found "${text}")
  set(names "")
  foreach(match IN LISTS found)
    string(REGEX REPLACE "^[\n ,(]" "" name "${match}")
    list(APPEND names "${name}")
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${result} "${names}" PARENT_SCOPE)
endfunction()

options_in("${help}" listed)
options_in("${page}" documented)
list(LENGTH listed count)
if(count LESS 5)
  message(FATAL_ERROR "found only ${count} options in the help text:\n${help}")
endif()

set(missing "")
foreach(option IN LISTS listed)
  if(NOT option IN_LIST documented)
    list(APPEND missing "${option}")
  endif()
endforeach()
set(unknown "")
foreach(option IN LISTS documented)
  if(NOT option IN_LIST listed)
    list(APPEND unknown "${option}")
  endif()
endforeach()
if(missing OR unknown)
  message(FATAL_ERROR "${MAN_PAGE}: options of --help missing: [${missing}]; "
                      "options --help does not list: [${unknown}]")
endif()
message(STATUS "the manual page names the ${count} options --help lists: ${listed}")
