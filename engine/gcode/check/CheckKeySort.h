#pragma once
// Sorts the check's records (moves, kept lines) by key, then line number:
// the order the comparison walks. The keys are hashes, spread evenly, so a
// few in-place passes distribute the records by the top bytes of their key
// into buckets of a few dozen records each, and only those are sorted.
//
// After it returns, `records` is in ascending order of (key, line, then the
// whole record through `less`): the same order as a std::sort with `less`,
// on every platform, since `less` is a total order on the records it is given
// (records equal under it are equal in all the comparison reads). No extra
// memory but a few kilobytes of counts on the stack per level (at most eight);
// nothing is thrown.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellicor::gcode::check {

namespace detail {

// American flag sort on the byte of `top` at `shift`, then each bucket on the
// next byte down, until a bucket is small enough for std::sort. 256 buckets
// a level keep the writes in a few hundred places at a time, which the caches
// hold, where one pass into millions of buckets would miss on every record.
template <typename Record, typename Top, typename Less>
void SortBytes(Record* first, Record* last, int shift, Top& top, Less& less) {
  constexpr std::size_t kSmall = 32;
  const auto n = static_cast<std::size_t>(last - first);
  if (n < kSmall || shift < 0) {
    std::sort(first, last, less);
    return;
  }
  const auto byteOf = [&](const Record& r) {
    return static_cast<std::size_t>((top(r) >> shift) & 0xFF);
  };
  std::size_t counts[256] = {};
  for (Record* r = first; r != last; ++r) {
    ++counts[byteOf(*r)];
  }
  std::size_t next[256], end[256];
  std::size_t at = 0;
  for (std::size_t b = 0; b < 256; ++b) {
    next[b] = at;
    at += counts[b];
    end[b] = at;
  }
  for (std::size_t b = 0; b < 256; ++b) {
    while (next[b] < end[b]) {
      Record& here = first[next[b]];
      const std::size_t home = byteOf(here);
      if (home == b) {
        ++next[b];
      } else {
        std::swap(here, first[next[home]++]);
      }
    }
  }
  std::size_t begin = 0;
  for (std::size_t b = 0; b < 256; ++b) {
    if (end[b] - begin > 1) {
      SortBytes(first + begin, first + end[b], shift - 8, top, less);
    }
    begin = end[b];
  }
}

}  // namespace detail

// `top` gives a record's key's highest 64 bits; `less` is the full order,
// which must agree with `top` (a lesser top means lesser).
template <typename Record, typename Top, typename Less>
void SortByKey(std::vector<Record>& records, Top top, Less less) {
  if (records.size() > 1) {
    detail::SortBytes(records.data(), records.data() + records.size(), 56, top, less);
  }
}

}  // namespace vellicor::gcode::check
