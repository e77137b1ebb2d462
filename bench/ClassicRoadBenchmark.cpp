// The whole classic road as vellicor-cli runs it (read, batch run, finish,
// write atomically), on a drawing of many groups, next to a plain chunked
// line copy of the same file, and the same road with --stats. The command
// line also runs the independent check on every classic run, so the engine's
// own road (read, run, finish, write, without the check) and the check on
// its own are measured too. Prints
//   road / chunked copy            (target <= 4)
//   engine road / chunked copy
//   check / chunked copy
//   road --stats / road            (target <= 1.3)
//
// The drawing (VELLICOR_BENCH_MB megabytes, 95 by default, in
// VELLICOR_BENCH_PENS groups, 600 by default: about 600,000 strokes) is
// generated on /dev/shm where there is one, so that the files stay in memory
// and the figures compare the work, not the disk. Both sides sync their
// output, as saving does.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Drawing.h"
#include "Optimize.h"
#include "Road.h"
#include "Run.h"
#include "TimingReporter.h"
#include "core/FileAccess.h"
#include "gcode/check/CheckSameCut.h"
#include "gcode/check/ClassicToolRule.h"

namespace fs = std::filesystem;

namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

// fread in chunks, split at line ends, fwrite line by line, sync.
void ChunkedLineCopy(const std::string& input, const std::string& output) {
  std::FILE* in = std::fopen(input.c_str(), "rb");
  if (in == nullptr) throw std::runtime_error("cannot open " + input);
  std::FILE* out = std::fopen(output.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot create " + output);
  std::vector<char> chunk(1 << 16);
  std::size_t carried = 0;  // the start of a line the last chunk cut
  for (;;) {
    if (carried == chunk.size()) chunk.resize(2 * chunk.size());
    const std::size_t got = std::fread(chunk.data() + carried, 1, chunk.size() - carried, in);
    const char* p = chunk.data();
    const char* const end = chunk.data() + carried + got;
    for (;;) {
      const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
      if (lf == nullptr) break;
      const char* next = static_cast<const char*>(lf) + 1;
      std::fwrite(p, 1, static_cast<std::size_t>(next - p), out);
      p = next;
    }
    carried = static_cast<std::size_t>(end - p);
    if (got == 0) break;
    std::memmove(chunk.data(), p, carried);
  }
  if (carried > 0) std::fwrite(chunk.data(), 1, carried, out);
  std::fclose(in);
  const bool ok = std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
  if (std::fclose(out) != 0 || !ok) throw std::runtime_error("cannot write " + output);
}

void RunCli(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  if (vellicor::cli::run(args, in, out, err) != 0) {
    throw std::runtime_error("vellicor-cli failed: " + err.str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const fs::path shm = "/dev/shm";
  const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
  const fs::path work = base / ("vellicor-classic-road-" + std::to_string(::getpid()));
  fs::create_directories(work);
  const std::string drawing = (work / "drawing.gcode").string();
  const std::string copied = (work / "copied.gcode").string();
  const std::string optimized = (work / "optimized.gcode").string();
  {
    const std::size_t megabytes = std::stoul(EnvOr("VELLICOR_BENCH_MB", "95"));
    const int pens = std::stoi(EnvOr("VELLICOR_BENCH_PENS", "600"));
    const std::string text = vellicor::bench::MakeDrawing(megabytes * 1'000'000, 1, pens);
    std::size_t strokes = 0;
    for (std::size_t at = text.find("G00 Z2.5400\n"); at != std::string::npos;
         at = text.find("G00 Z2.5400\n", at + 1)) {
      ++strokes;
    }
    std::ofstream(drawing, std::ios::binary) << text;
    std::printf("drawing: %s, %.1f MB, %zu strokes in %d groups\n", drawing.c_str(),
                static_cast<double>(text.size()) / 1e6, strokes, pens);
  }

  benchmark::RegisterBenchmark("ChunkedLineCopy",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) ChunkedLineCopy(drawing, copied);
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Road",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) RunCli({drawing, "-o", optimized});
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("EngineRoad",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   vellicor::bench::OptimizeFile(drawing, optimized);
                                 }
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  // The check as the command line calls it, on the input and the engine's
  // output, both already in memory.
  const auto checkAlone = [&](benchmark::State& state) {
    namespace check = vellicor::gcode::check;
    const std::string input = vellicor::ReadFileBytes(drawing);
    const std::string output = vellicor::Optimize(input, vellicor::OptimizeOptions{}).output;
    const auto rule = check::ClassicToolRule(vellicor::messages::kInitialZUp);
    for (auto _ : state) {
      if (!check::CheckSameCut(input, output, *rule, {}).Same) {
        throw std::runtime_error("the check finds the cut changed");
      }
    }
  };
  benchmark::RegisterBenchmark("ClassicCheck", checkAlone)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("RoadWithStats",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   RunCli({"--stats", drawing, "-o", optimized});
                                 }
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();

  vellicor::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.PrintRatio("road / chunked line copy (target <= 4):", "Road/real_time",
                      "ChunkedLineCopy/real_time");
  reporter.PrintRatio("engine road (no check) / chunked line copy:", "EngineRoad/real_time",
                      "ChunkedLineCopy/real_time");
  reporter.PrintRatio("check alone / chunked line copy:", "ClassicCheck/real_time",
                      "ChunkedLineCopy/real_time");
  reporter.PrintRatio("road --stats / road (target <= 1.3):", "RoadWithStats/real_time",
                      "Road/real_time");
  benchmark::Shutdown();
  fs::remove_all(work);
  return 0;
}
