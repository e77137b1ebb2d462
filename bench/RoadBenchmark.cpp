// The whole road of a large file (load, batch run, finish, write) next to a
// plain line copy of the same file, and their ratio; and the G-code mode's
// road (read, order, write, check) on the same file.
//
// The drawing is VELLICOR_BENCH_DRAWING if set, else one generated into a
// temporary folder, of VELLICOR_BENCH_MIB MiB (100 by default). The outputs
// go beside it and are removed at the end. Saving syncs the file to disk, and
// so does the copy, so that both make the same calls; on a RAM file system
// (scripts/bench uses /dev/shm when there is one) the sync costs next to
// nothing and the figures compare the work, not the disk.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Drawing.h"
#include "Road.h"
#include "TimingReporter.h"

namespace fs = std::filesystem;

namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const fs::path work = fs::temp_directory_path() / ("vellicor-road-" + std::to_string(::getpid()));
  fs::create_directories(work);
  std::string drawing = EnvOr("VELLICOR_BENCH_DRAWING", "");
  if (drawing.empty()) {
    drawing = (work / "drawing.gcode").string();
    const std::size_t mib = std::stoul(EnvOr("VELLICOR_BENCH_MIB", "100"));
    std::ofstream(drawing, std::ios::binary) << vellicor::bench::MakeDrawing(mib << 20);
  }
  std::printf("drawing: %s, %.1f MiB\n", drawing.c_str(),
              static_cast<double>(fs::file_size(drawing)) / (1 << 20));

  const fs::path beside = fs::path(drawing).parent_path();
  const std::string copied =
      (beside / ("copied-" + std::to_string(::getpid()) + ".gcode")).string();
  const std::string optimized =
      (beside / ("optimized-" + std::to_string(::getpid()) + ".gcode")).string();
  benchmark::RegisterBenchmark("LineCopy",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) vellicor::bench::CopyLines(drawing, copied);
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Road",
                               [&](benchmark::State& state) {
                                 for (auto _ : state)
                                   vellicor::bench::OptimizeFile(drawing, optimized);
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();

  benchmark::RegisterBenchmark("GcodeRoad",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   vellicor::bench::OptimizeFile(drawing, optimized,
                                                                 vellicor::bench::RoadMode::Gcode);
                                 }
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();

  vellicor::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.PrintRatio("road / line copy (target <= 5):", "Road/real_time", "LineCopy/real_time");
  reporter.PrintRatio("G-code mode road / line copy (target <= 10):", "GcodeRoad/real_time",
                      "LineCopy/real_time");
  benchmark::Shutdown();
  fs::remove(copied);
  fs::remove(optimized);
  fs::remove_all(work);
  return 0;
}
