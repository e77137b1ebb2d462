// The flush at 1e3 to 1e6 records: the plain scan (up to 1e5, it is
// quadratic), the index alone (building, and building plus ordering), and a
// whole FlushRecords with its pane appends.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "classic/FlushIndex.h"
#include "classic/NearestRecord.h"
#include "TimingReporter.h"
#include "classic/Workspace.h"

namespace vellicor::bench {
namespace {

// n records in slots 1 to n, at four-decimal start points on a 300 mm
// square sheet, each with a short stroke as its text. Made once per n.
const std::vector<TPathRecord>& RecordsOf(std::int64_t n) {
  // Adding another size to a std::map leaves references to its other elements valid, so a returned
  // set can be held while more are made.
  static std::map<std::int64_t, std::vector<TPathRecord>> made;
  auto& records = made[n];
  if (records.empty()) {
    // Seeding with n gives the scan and the index the same points at a given size, which their
    // ratio relies on.
    std::mt19937_64 rng(static_cast<std::uint64_t>(n));
    std::uniform_int_distribution<int> coordinate(0, 3'000'000);
    records.resize(static_cast<std::size_t>(n) + 1);
    char text[160];
    for (std::int32_t k = 1; k <= n; ++k) {
      const int x = coordinate(rng), y = coordinate(rng);
      TPathRecord& r = records[k];
      // Ids start at 1, which leaves 0 free as ScanOrder's mark for a record already taken.
      r.Id = k;
      r.X = static_cast<Extended>(x) / 10000;
      r.Y = static_cast<Extended>(y) / 10000;
      std::snprintf(text, sizeof text,
                    "G00 Z2.5400\r\nG00 X%d.%04d Y%d.%04d\r\nG01 Z-0.1000 F100\r\nG01 X%d.%04d "
                    "Y%d.%04d F400\r\n",
                    x / 10000, x % 10000, y / 10000, y % 10000, x / 10000 + 1, x % 10000, y / 10000,
                    y % 10000);
      r.Text = text;
    }
  }
  return records;
}

// Walks greedily from the origin: each pass scans all n slots for the record nearest the current
// position, takes it and moves there, until no slot is left.
void ScanOrder(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::vector<TPathRecord> points(RecordsOf(n).size());
  for (auto _ : state) {
    state.PauseTiming();
    // The previous walk zeroed every Id, so the points are restored before each iteration, off the
    // clock. Texts stay empty because only the positions matter here.
    for (std::size_t k = 1; k < points.size(); ++k) {
      points[k] = {RecordsOf(n)[k].Id, RecordsOf(n)[k].X, RecordsOf(n)[k].Y, {}};
    }
    state.ResumeTiming();
    Extended x = 0, y = 0;
    for (;;) {
      const NearestRecord best = ScanForNearest(points, 1, n, x, y);
      if (best.Slot == kNoSlot) break;
      // Without this mark the scan would keep finding the same record and the loop would not end.
      // X and Y stay readable for the move below.
      points[best.Slot].Id = 0;
      x = points[best.Slot].X;
      y = points[best.Slot].Y;
    }
  }
}

void IndexBuild(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const auto& records = RecordsOf(n);
  for (auto _ : state) {
    FlushIndex index(records, 1, n);
    benchmark::DoNotOptimize(index);
  }
}

// The same walk as ScanOrder, through the index. Retiring uses the index up, so it is rebuilt
// inside the timed loop and the figure covers both building and walking.
void IndexOrder(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const auto& records = RecordsOf(n);
  for (auto _ : state) {
    FlushIndex index(records, 1, n);
    Extended x = 0, y = 0;
    for (;;) {
      const NearestRecord best = index.Nearest(x, y);
      if (best.Slot == kNoSlot) break;
      // Retires the record the last Nearest call found, so it must come after that call and before
      // the next one.
      index.RetireFound();
      x = best.X;
      y = best.Y;
    }
  }
}

void FlushRecords(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  Workspace ws;
  for (auto _ : state) {
    // Resetting the workspace and copying n records with their texts stay off the clock. The fresh
    // copy also keeps the shared set from RecordsOf unchanged for later iterations and cases.
    state.PauseTiming();
    ws.ResetWorkspace();
    ws.Records = RecordsOf(n);
    ws.RecordCount = n;
    ws.CurX = ws.CurY = 0;
    state.ResumeTiming();
    ws.FlushRecords();
  }
}

// The lookups in main spell out these names and arguments, as in ScanOrder/1000. Adding
// UseRealTime or Iterations here would add a suffix to the reported name, and the lookups would
// have to follow.
BENCHMARK(ScanOrder)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(IndexBuild)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(IndexOrder)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FlushRecords)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellicor::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vellicor::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  // Stops at 100000, the largest size ScanOrder is registered for.
  for (const char* n : {"1000", "10000", "100000"}) {
    reporter.PrintRatio(std::string("plain scan / index, ") + n + " records:",
                        std::string("ScanOrder/") + n, std::string("IndexOrder/") + n);
  }
  // A run narrowed with --benchmark_filter may leave this case out, so the line is printed only
  // for a positive time.
  const double ordering = reporter.Seconds("IndexOrder/1000000");
  if (ordering > 0) {
    std::printf("%-44s %10.3f s   (target <= 1.5 s)\n",
                "1e6 records ordered (build and walk):", ordering);
  }
  const double flush = reporter.Seconds("FlushRecords/1000000");
  if (flush > 0) {
    std::printf("%-44s %10.3f s\n", "1e6 records flushed (ordered and emitted):", flush);
  }
  benchmark::Shutdown();
  return 0;
}
