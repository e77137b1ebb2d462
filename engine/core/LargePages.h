#pragma once
// A hint for the few buffers that hold a whole file (the bytes read, the
// panes' texts): the system may back them with large pages. Such a buffer is
// touched from end to end once, and on a machine with 4 KiB pages the faults
// of first touch cost more than the work done on the bytes.
//
// It changes no byte and no result, only how the memory is mapped, and it is
// a hint: where the system has no such pages, or refuses, nothing happens.
// Call it after the buffer is allocated and before it is written.

#include <cstddef>

namespace vellicor {

void PreferLargePages(const void* data, std::size_t bytes);

}  // namespace vellicor
