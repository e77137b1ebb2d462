// The G-code mode's read stage (lines, words, interpreter, tool inference,
// strokes and groups) on a large file in memory, next to a plain line copy
// of the same bytes in the same run; both throughputs and their ratio.
//
// The drawing is VELLICOR_BENCH_DRAWING if set, else one generated in memory
// of VELLICOR_BENCH_MIB MiB (100 by default). Target: reading at 100 MB/s or
// more.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "Drawing.h"
#include "TimingReporter.h"
#include "gcode/read/Reading.h"

namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

// The copy the reader is measured against: split at the line ends, append
// each line and its end to a new text.
std::string CopyLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    out.append(text.substr(at, end - at));
    at = end;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string text;
  const std::string path = EnvOr("VELLICOR_BENCH_DRAWING", "");
  if (path.empty()) {
    const std::size_t mib = std::stoul(EnvOr("VELLICOR_BENCH_MIB", "100"));
    text = vellicor::bench::MakeDrawing(mib << 20);
  } else {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
  }
  const double megabytes = static_cast<double>(text.size()) / 1e6;
  {
    const vellicor::gcode::Reading r = vellicor::gcode::Read(text);
    std::printf("drawing: %.1f MB, %zu lines, %zu strokes, %zu groups%s\n", megabytes,
                r.Table.Lines.size(), r.Strokes.size(), r.Groups.size(),
                r.Refused ? ", refused" : "");
  }

  benchmark::RegisterBenchmark("LineCopy",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) benchmark::DoNotOptimize(CopyLines(text));
                                 state.SetBytesProcessed(static_cast<std::int64_t>(
                                     state.iterations() * text.size()));
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("GcodeRead",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   benchmark::DoNotOptimize(vellicor::gcode::Read(text));
                                 }
                                 state.SetBytesProcessed(static_cast<std::int64_t>(
                                     state.iterations() * text.size()));
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();

  vellicor::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double copy = reporter.Seconds("LineCopy/real_time");
  const double read = reporter.Seconds("GcodeRead/real_time");
  std::printf("\n");
  if (copy > 0) std::printf("line copy: %10.1f MB/s\n", megabytes / copy);
  if (read > 0) std::printf("read:      %10.1f MB/s (target >= 100)\n", megabytes / read);
  reporter.PrintRatio("read / line copy:", "GcodeRead/real_time", "LineCopy/real_time");
  benchmark::Shutdown();
  return 0;
}
