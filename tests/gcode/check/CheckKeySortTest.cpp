// The byte-wise sort of the check's records against the plain std::sort with
// the same order, on layouts that reach every level of it: keys spread
// evenly, keys sharing their top bytes, all keys equal, few distinct keys,
// sizes around the bucket threshold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "gcode/check/CheckKeySort.h"
#include "gcode/check/CheckReading.h"

namespace vellicor::gcode::check {
namespace {

bool ByKeyThenLine(const CheckMove& x, const CheckMove& y) {
  if (x.Key != y.Key) return x.Key < y.Key;
  if (x.Line != y.Line) return x.Line < y.Line;
  return x.Vertical < y.Vertical;
}

struct Layout {
  const char* Name;
  std::uint64_t HighMask;  // bits of High that vary
  std::uint64_t Distinct;  // 0: every key drawn anew; else keys from this many
};

class CheckKeySortTest : public testing::TestWithParam<Layout> {};

TEST_P(CheckKeySortTest, OrdersAsThePlainSort) {
  const Layout layout = GetParam();
  for (const std::size_t size : {0u, 1u, 2u, 31u, 32u, 33u, 300u, 5000u, 70000u}) {
    std::mt19937_64 rng(size + 7);
    std::vector<CheckKey> pool;
    for (std::uint64_t k = 0; k < layout.Distinct; ++k) {
      pool.push_back({rng() & layout.HighMask, rng()});
    }
    std::vector<CheckMove> records(size);
    for (std::size_t i = 0; i < size; ++i) {
      records[i].Key = pool.empty() ? CheckKey{rng() & layout.HighMask, rng()}
                                    : pool[rng() % pool.size()];
      records[i].Line = rng() % (size + 1) + 1;  // repeated lines too
      records[i].Vertical = rng() & 1;
    }
    auto plain = records;
    std::sort(plain.begin(), plain.end(), ByKeyThenLine);
    SortByKey(records, [](const CheckMove& m) { return m.Key.High; }, ByKeyThenLine);
    ASSERT_EQ(records.size(), plain.size());
    for (std::size_t i = 0; i < size; ++i) {
      ASSERT_EQ(records[i].Key, plain[i].Key) << layout.Name << " size " << size << " at " << i;
      ASSERT_EQ(records[i].Line, plain[i].Line) << layout.Name << " size " << size << " at " << i;
      ASSERT_EQ(records[i].Vertical, plain[i].Vertical) << layout.Name << " size " << size;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CheckKeySortTest,
    testing::Values(Layout{"spread", ~std::uint64_t{0}, 0},
                    Layout{"same top bytes", 0xFFFF, 0},
                    Layout{"only the lowest bits differ", 0x3, 0},
                    Layout{"equal high words", 0, 0},
                    Layout{"one key", ~std::uint64_t{0}, 1},
                    Layout{"few keys", ~std::uint64_t{0}, 5}),
    [](const testing::TestParamInfo<Layout>& info) {
      std::string name = info.param.Name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

}  // namespace
}  // namespace vellicor::gcode::check
