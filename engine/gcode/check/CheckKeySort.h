#pragma once
// Sorts the check's records (moves, kept lines) by key, then line number:
// the order the comparison walks. The keys are hashes, spread evenly, so one
// in-place pass distributes the records by the top bits of their key into
// buckets of a few records each, and only those small buckets are sorted.
//
// After it returns, `records` is in ascending order of (key, line, then the
// whole record through `less`): the same order as a std::sort with `less`,
// on every platform, since `less` is a total order on the records it is given
// (records equal under it are equal in all the comparison reads). No extra
// memory but two arrays of counts (at most 2^20 each); nothing is thrown but
// std::bad_alloc.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellicor::gcode::check {

// `top` gives a record's key's highest 64 bits; `less` is the full order,
// which must agree with `top` (a lesser top means lesser).
template <typename Record, typename Top, typename Less>
void SortByKey(std::vector<Record>& records, Top top, Less less) {
  const std::size_t n = records.size();
  if (n < 64) {
    std::sort(records.begin(), records.end(), less);
    return;
  }
  int bits = 0;
  while (bits < 20 && (std::size_t{1} << (bits + 3)) < n) {
    ++bits;
  }
  const std::size_t buckets = std::size_t{1} << bits;
  const auto bucketOf = [&](const Record& r) {
    return static_cast<std::size_t>(top(r) >> (64 - bits));
  };
  std::vector<std::size_t> next(buckets + 1, 0), end(buckets, 0);
  for (const auto& r : records) {
    ++next[bucketOf(r) + 1];
  }
  for (std::size_t b = 0; b < buckets; ++b) {
    next[b + 1] += next[b];
    end[b] = next[b + 1];
  }
  // American flag: each record is swapped straight into its bucket.
  for (std::size_t b = 0; b < buckets; ++b) {
    while (next[b] < end[b]) {
      Record& here = records[next[b]];
      const std::size_t home = bucketOf(here);
      if (home == b) {
        ++next[b];
      } else {
        std::swap(here, records[next[home]++]);
      }
    }
  }
  std::size_t begin = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::size_t stop = end[b];
    if (stop - begin > 1) {
      std::sort(records.begin() + static_cast<std::ptrdiff_t>(begin),
                records.begin() + static_cast<std::ptrdiff_t>(stop), less);
    }
    begin = stop;
  }
}

}  // namespace vellicor::gcode::check
