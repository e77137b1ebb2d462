/*
 * Builds lists of start points that strain a nearest-record search, repeatable for a given shape,
 * count and seed. MakePoints creates one Maker per call and takes its random choices from it, so
 * the number and order of draws decide the list. Decimal coordinates start as whole
 * ten-thousandths and pass through FourDecimals as text, so they carry the rounding of a parsed
 * number.
 */
#include "StartPointSets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "core/NumberConversion.h"

namespace vellicor::testing {

namespace {

// A coordinate as the engine reads it from a G-code line: the decimal text
// of ten-thousandths, converted with its "," decimal mark.
Extended FourDecimals(std::int64_t tenThousandths) {
  // The sign is added by hand because a whole part of 0 would lose it: -7 becomes "-0,0007".
  // Negating after the cast is defined even for the lowest value.
  const std::uint64_t magnitude = tenThousandths < 0 ? -static_cast<std::uint64_t>(tenThousandths)
                                                     : static_cast<std::uint64_t>(tenThousandths);
  std::string fraction = std::to_string(magnitude % 10000);
  // Restores the zeros to_string drops: 32 becomes "0032", where a bare "32" would read as 0.32.
  fraction.insert(0, 4 - fraction.size(), '0');
  return StrToExtended((tenThousandths < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "," +
                       fraction);
}

class Maker {
 public:
  explicit Maker(unsigned seed) : rng_(seed) {}

  std::int64_t Int(std::int64_t lo, std::int64_t hi) {
    // Both ends are included. Only rng_ carries state between draws, so an added draw can change
    // every later value for the seed.
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng_);
  }
  Extended Decimal(std::int64_t lo, std::int64_t hi) { return FourDecimals(Int(lo, hi)); }

  // The cells of a side x side grid in random order, repeated as needed.
  std::vector<std::pair<std::int64_t, std::int64_t>> GridCells(std::size_t n) {
    // side squared exceeds n, so the resize below only drops cells and none comes twice: n = 10
    // gives side 5 and 25 cells, of which 10 stay.
    const auto side = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(n)))) + 1;
    std::vector<std::pair<std::int64_t, std::int64_t>> cells;
    for (std::int64_t i = 0; i < side; ++i) {
      for (std::int64_t j = 0; j < side; ++j) cells.emplace_back(i, j);
    }
    std::shuffle(cells.begin(), cells.end(), rng_);
    cells.resize(n);
    return cells;
  }

  template <class T>
  void Shuffle(std::vector<T>& v) {
    std::shuffle(v.begin(), v.end(), rng_);
  }

 private:
  std::mt19937_64 rng_;
};

std::vector<StartPoint> Rings(Maker& m, std::size_t n) {
  // Offsets at exactly equal distance from a centre: (3, 4) and (5, 0) and
  // their turns and mirrors lie 5 away; (7, 24), (15, 20) and (25, 0) lie 25
  // away. Some centres sit on decimals, so that the ties are exact only in
  // real arithmetic and rounding decides them.
  static const std::pair<int, int> kOffsets[] = {{3, 4}, {5, 0}, {7, 24}, {15, 20}, {25, 0}};
  std::vector<StartPoint> points;
  while (points.size() < n) {
    const bool decimal = m.Int(0, 1) == 1;
    // Decimal centres are multiples of 0.1237 and 0.0911, with offsets scaled by 0.1 to 0.9: at
    // scale 3000, (3, 4) becomes (0.9, 1.2), 1.5 away, as (5, 0) is. Otherwise everything is whole
    // and the ties are exact in binary too.
    const std::int64_t cx = m.Int(-200, 200) * (decimal ? 1237 : 10000);
    const std::int64_t cy = m.Int(-200, 200) * (decimal ? 911 : 10000);
    const std::int64_t scale = decimal ? 1000 * m.Int(1, 9) : 10000;
    points.push_back({FourDecimals(cx), FourDecimals(cy)});  // the centre is a record too
    for (const auto& [a, b] : kOffsets) {
      // The four quarter turns of (a, b). A pass adds 21 points with the centre, and the final
      // resize cuts the surplus.
      for (const auto& [u, v] : {std::pair{a, b}, {-b, a}, {-a, -b}, {b, -a}}) {
        points.push_back({FourDecimals(cx + u * scale), FourDecimals(cy + v * scale)});
      }
    }
  }
  points.resize(n);
  return points;
}

}  // namespace

std::string ShapeName(PointShape shape) {
  switch (shape) {
    case PointShape::Uniform:
      return "Uniform";
    case PointShape::Clustered:
      return "Clustered";
    case PointShape::Duplicated:
      return "Duplicated";
    case PointShape::IntegerGrid:
      return "IntegerGrid";
    case PointShape::TenthLattice:
      return "TenthLattice";
    case PointShape::OnALine:
      return "OnALine";
    case PointShape::Rings:
      return "Rings";
    case PointShape::HugeOffsets:
      return "HugeOffsets";
    case PointShape::Overflowing:
      return "Overflowing";
    case PointShape::Unmoved:
      return "Unmoved";
  }
  return "?";
}

std::vector<StartPoint> MakePoints(PointShape shape, std::size_t n, unsigned seed) {
  Maker m(seed);
  std::vector<StartPoint> points;
  switch (shape) {
    case PointShape::Uniform:
      for (std::size_t i = 0; i < n; ++i) {
        points.push_back({m.Decimal(-5'000'000, 5'000'000), m.Decimal(-5'000'000, 5'000'000)});
      }
      break;
    case PointShape::Clustered: {
      std::vector<StartPoint> centres;
      // The <= gives at least one centre even for n below 200, so the index drawn below has a
      // valid range; n = 1000 gives 6.
      for (std::size_t i = 0; i <= n / 200; ++i) {
        centres.push_back({m.Decimal(0, 10'000'000), m.Decimal(0, 10'000'000)});
      }
      for (std::size_t i = 0; i < n; ++i) {
        const StartPoint& c = centres[m.Int(0, static_cast<std::int64_t>(centres.size()) - 1)];
        points.push_back({c.X + m.Decimal(-20'000, 20'000), c.Y + m.Decimal(-20'000, 20'000)});
      }
      break;
    }
    case PointShape::Duplicated: {
      std::vector<StartPoint> distinct;
      // n = 100 gives 3 points, drawn from 0 to 0.01 on each axis, so even these may coincide.
      for (std::size_t i = 0; i <= n / 50; ++i) {
        distinct.push_back({m.Decimal(0, 100), m.Decimal(0, 100)});
      }
      for (std::size_t i = 0; i < n; ++i) {
        points.push_back(distinct[m.Int(0, static_cast<std::int64_t>(distinct.size()) - 1)]);
      }
      break;
    }
    case PointShape::IntegerGrid:
      for (const auto& [i, j] : m.GridCells(n)) points.push_back({Extended(i), Extended(j)});
      break;
    case PointShape::TenthLattice:
      for (const auto& [i, j] : m.GridCells(n)) {
        points.push_back({FourDecimals(1000 * i), FourDecimals(1000 * j)});
      }
      break;
    case PointShape::OnALine:
      for (std::size_t i = 0; i < n; ++i) {
        // Steps of 0.25 and 0.75 are exact in binary, so both neighbours tie exactly. The shuffle
        // keeps the tie order from following the line.
        const auto t = static_cast<std::int64_t>(i) * 2500;
        points.push_back({FourDecimals(t), FourDecimals(3 * t)});
      }
      m.Shuffle(points);
      break;
    case PointShape::Rings:
      points = Rings(m, n);
      break;
    case PointShape::HugeOffsets:
      for (std::size_t i = 0; i < n; ++i) {
        // Near 1e15 a 64-bit significand resolves steps of 2^-14, about 0.00006, so the sum cannot
        // hold every four-decimal value exactly.
        points.push_back({FourDecimals(m.Int(0, 100'000'000)) + 1.0e15L,
                          FourDecimals(m.Int(0, 100'000'000)) - 1.0e15L});
      }
      break;
    case PointShape::Overflowing:
      // Mostly near +-1e4931, where even neighbours are infinitely far apart,
      // with some ordinary points among them.
      for (std::size_t i = 0; i < n; ++i) {
        if (m.Int(0, 4) == 0) {
          points.push_back({m.Decimal(-1000, 1000), m.Decimal(-1000, 1000)});
        } else {
          // The largest value, 10,9E4931, is 1.09E4932 and still below the extended maximum of
          // about 1.19E4932; a leading 12 would pass it.
          const auto huge = [&m] {
            return StrToExtended((m.Int(0, 1) ? "-" : "") + std::to_string(m.Int(1, 10)) + "," +
                                 std::to_string(m.Int(0, 9)) + "E4931");
          };
          points.push_back({huge(), huge()});
        }
      }
      break;
    case PointShape::Unmoved:
      for (std::size_t i = 0; i < n; ++i) {
        // About a third of the points share one place, in the middle of the 0 to 20000 square that
        // holds the rest.
        if (m.Int(0, 2) == 0) {
          points.push_back({10000.0L, 10000.0L});
        } else {
          points.push_back({m.Decimal(0, 200'000'000), m.Decimal(0, 200'000'000)});
        }
      }
      break;
  }
  return points;
}

}  // namespace vellicor::testing
