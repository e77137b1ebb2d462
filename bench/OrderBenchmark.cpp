// The G-code mode's order stage on generated groups: a million pen strokes
// with reversal, and a million mill strokes with precedence (outlines cut at
// several depths, with holes inside cut first). Each case times the whole of
// PlanGroupOrder: precedence, greedy walk, travel before and after.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TimingReporter.h"
#include "gcode/order/Planner.h"

namespace vellicor::bench {
namespace {

using gcode::PlanGroup;
using gcode::PlanOptions;
using gcode::PlanPoint;
using gcode::PlanStroke;

Extended FourDecimals(std::int64_t tenThousandths) {
  return static_cast<Extended>(tenThousandths) / 10000;
}

// n short pen lines and curves, 2 to 5 points each, scattered over a 300 mm
// square sheet in a random file order, every one reversible.
const PlanGroup& PenGroup(std::int64_t n) {
  static std::map<std::int64_t, PlanGroup> made;
  PlanGroup& group = made[n];
  if (!group.Strokes.empty()) return group;
  std::mt19937_64 rng(static_cast<std::uint64_t>(n));
  std::uniform_int_distribution<std::int64_t> where(0, 3'000'000), step(-30'000, 30'000);
  std::uniform_int_distribution<int> points(2, 5);
  group.Start = PlanPoint{};
  group.Exit = PlanPoint{};
  group.Strokes.resize(static_cast<std::size_t>(n));
  for (PlanStroke& s : group.Strokes) {
    std::int64_t x = where(rng), y = where(rng);
    for (int k = points(rng); k > 0; --k) {
      s.Path.push_back({FourDecimals(x), FourDecimals(y)});
      x += step(rng);
      y += step(rng);
    }
    s.Start = s.Path.front();
    s.End = s.Path.back();
    s.Reversible = true;
  }
  return group;
}

// A square contour around (cx, cy) of half-width h, entered by a lead-in
// from outside and closed where it began; all in ten-thousandths.
std::vector<PlanPoint> Contour(std::int64_t cx, std::int64_t cy, std::int64_t h,
                               std::int64_t lead) {
  const auto at = [](std::int64_t x, std::int64_t y) {
    return PlanPoint{FourDecimals(x), FourDecimals(y)};
  };
  return {at(cx - h - lead, cy), at(cx - h, cy),     at(cx - h, cy + h), at(cx + h, cy + h),
          at(cx + h, cy - h),    at(cx - h, cy - h), at(cx - h, cy)};
}

// Parts on a sheet, in a random file order, each as a CAM post writes it:
// two holes cut at two depths each, then the outline with a lead-in at three
// depths: seven strokes a part, none reversible.
const PlanGroup& MillGroup(std::int64_t n) {
  static std::map<std::int64_t, PlanGroup> made;
  PlanGroup& group = made[n];
  if (!group.Strokes.empty()) return group;
  const std::int64_t parts = (n + 6) / 7;
  const auto side = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(parts))));
  std::vector<std::int64_t> order(static_cast<std::size_t>(parts));
  for (std::int64_t i = 0; i < parts; ++i) order[static_cast<std::size_t>(i)] = i;
  std::mt19937_64 rng(static_cast<std::uint64_t>(n));
  std::shuffle(order.begin(), order.end(), rng);
  group.Start = PlanPoint{};
  group.Exit = PlanPoint{};
  const std::int64_t pitch = 300'000;  // 30 mm between part centres
  for (const std::int64_t part : order) {
    const std::int64_t cx = (part % side) * pitch, cy = (part / side) * pitch;
    const auto add = [&](std::vector<PlanPoint> path, Extended depth) {
      if (static_cast<std::int64_t>(group.Strokes.size()) >= n) return;
      PlanStroke s;
      s.Path = std::move(path);
      s.Start = s.Path.front();
      s.End = s.Path.back();
      s.Depth = depth;
      group.Strokes.push_back(std::move(s));
    };
    for (const std::int64_t hx : {cx - 50'000, cx + 50'000}) {
      for (const Extended depth : {-1.5L, -3.0L}) add(Contour(hx, cy, 20'000, 10'000), depth);
    }
    for (const Extended depth : {-1.0L, -2.0L, -3.0L}) add(Contour(cx, cy, 120'000, 20'000), depth);
  }
  return group;
}

void PenOrder(benchmark::State& state) {
  const PlanGroup& group = PenGroup(state.range(0));
  PlanOptions options;
  options.Reverse = true;
  for (auto _ : state) {
    auto result = gcode::PlanGroupOrder(group, options);
    benchmark::DoNotOptimize(result);
    state.counters["saved %"] =
        static_cast<double>(100 * (1 - result.TravelAfter / result.TravelBefore));
  }
}

void MillOrder(benchmark::State& state) {
  const PlanGroup& group = MillGroup(state.range(0));
  PlanOptions options;
  options.Precedence = true;
  for (auto _ : state) {
    auto result = gcode::PlanGroupOrder(group, options);
    benchmark::DoNotOptimize(result);
    state.counters["saved %"] =
        static_cast<double>(100 * (1 - result.TravelAfter / result.TravelBefore));
  }
}

// One level of improvement effort on pen strokes: about a second.
void PenImproveEffort1(benchmark::State& state) {
  const PlanGroup& group = PenGroup(state.range(0));
  PlanOptions options;
  options.Reverse = true;
  options.Improve = 1;
  for (auto _ : state) {
    auto result = gcode::PlanGroupOrder(group, options);
    benchmark::DoNotOptimize(result);
    state.counters["saved %"] =
        static_cast<double>(100 * (1 - result.TravelAfter / result.TravelBefore));
    state.counters["moves"] = static_cast<double>(result.ImprovementMoves);
  }
}

// Groups of the sizes real files have, in a random file order: short strokes
// scattered uniformly, in a few tight clusters, or on a grid (a hatch or an
// array of parts). Reversible when pen is set.
PlanGroup SampleGroup(const std::string& layout, std::size_t n, bool pen, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<std::int64_t> where(0, 2'000'000), step(-20'000, 20'000);
  std::normal_distribution<double> spread(0.0, 60'000.0);
  std::vector<std::pair<std::int64_t, std::int64_t>> centres;
  for (int c = 0; c < 8; ++c) centres.emplace_back(where(rng), where(rng));
  const auto side = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(n))));
  PlanGroup group;
  group.Start = PlanPoint{};
  for (std::size_t i = 0; i < n; ++i) {
    std::int64_t x, y;
    if (layout == "uniform") {
      x = where(rng);
      y = where(rng);
    } else if (layout == "clustered") {
      const auto& c = centres[i % centres.size()];
      x = c.first + static_cast<std::int64_t>(spread(rng));
      y = c.second + static_cast<std::int64_t>(spread(rng));
    } else {
      x = static_cast<std::int64_t>(i) % side * 50'000;
      y = static_cast<std::int64_t>(i) / side * 50'000;
    }
    PlanStroke s;
    s.Start = {FourDecimals(x), FourDecimals(y)};
    s.End = {FourDecimals(x + step(rng)), FourDecimals(y + step(rng))};
    s.Path = {s.Start, s.End};
    s.Reversible = pen;
    group.Strokes.push_back(std::move(s));
  }
  std::shuffle(group.Strokes.begin(), group.Strokes.end(), rng);
  return group;
}

// The saving over the file's order of the greedy order and of the improved
// one at efforts 1, 2 and 5, on sample groups, and how much of the greedy
// order's travel the improvement at effort 5 removes; printed, the time is
// the whole table's.
void PrintSavings() {
  std::printf("\nsaving over file order (greedy, improve 1, 2, 5; improve 5 over greedy)\n");
  constexpr int kEfforts[] = {0, 1, 2, 5};
  constexpr int kColumns = 4;
  double sums[kColumns] = {0, 0, 0, 0};
  int count = 0;
  for (const char* layout : {"uniform", "clustered", "grid"}) {
    for (const std::size_t n : {30, 300, 3000}) {
      for (const bool pen : {true, false}) {
        const PlanGroup group = SampleGroup(layout, n, pen, n * 7 + (pen ? 1 : 2));
        double saved[kColumns];
        int column = 0;
        for (const int effort : kEfforts) {
          PlanOptions options;
          options.Reverse = pen;
          options.Improve = effort;
          const auto result = gcode::PlanGroupOrder(group, options);
          saved[column] = static_cast<double>(100 * (1 - result.TravelAfter / result.TravelBefore));
          sums[column] += saved[column];
          ++column;
        }
        ++count;
        std::printf("  %-10s %5zu %-4s  %6.1f %%  %6.1f %%  %6.1f %%  %6.1f %%   %6.1f %%\n",
                    layout, n, pen ? "pen" : "mill", saved[0], saved[1], saved[2], saved[3],
                    100 * (1 - (100 - saved[3]) / (100 - saved[0])));
      }
    }
  }
  std::printf("  %-21s  %6.1f %%  %6.1f %%  %6.1f %%  %6.1f %%\n", "mean", sums[0] / count,
              sums[1] / count, sums[2] / count, sums[3] / count);
}

void ImproveSavings(benchmark::State& state) {
  for (auto _ : state) PrintSavings();
}

BENCHMARK(PenOrder)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(MillOrder)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(PenImproveEffort1)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ImproveSavings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vellicor::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vellicor::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  const auto print = [&](const char* label, const char* name, double target) {
    const double seconds = reporter.Seconds(name);
    if (seconds > 0) {
      std::printf("%-48s %8.3f s   (target <= %.1f s, %.2f of it)\n", label, seconds, target,
                  seconds / target);
    }
  };
  print("1e6 pen strokes ordered with reversal:", "PenOrder/1000000", 2.5);
  print("1e6 mill strokes ordered with precedence:", "MillOrder/1000000", 5.0);
  const double effort = reporter.Seconds("PenImproveEffort1/100000/iterations:1");
  if (effort > 0) std::printf("%-48s %8.3f s\n", "1e5 pen strokes, --improve 1:", effort);
  benchmark::Shutdown();
  return 0;
}
