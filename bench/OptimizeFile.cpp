// optimize_file INPUT OUTPUT [gcode]: the user's road through one file, once
// (the classic mode, or the G-code mode with its check), then its peak
// resident memory against the file's size. A process of its own, so that
// nothing else (a generator, a benchmark harness) is in the peak.

#include <sys/resource.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "Road.h"

int main(int argc, char** argv) {
  const bool gcode = argc == 4 && std::string_view(argv[3]) == "gcode";
  if (argc != 3 && !gcode) {
    std::fprintf(stderr, "usage: %s INPUT OUTPUT [gcode]\n", argv[0]);
    return 2;
  }
  try {
    vellicor::bench::OptimizeFile(
        argv[1], argv[2],
        gcode ? vellicor::bench::RoadMode::Gcode : vellicor::bench::RoadMode::Classic);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peak = static_cast<double>(usage.ru_maxrss) / 1024;  // KiB -> MiB
  const double size = static_cast<double>(std::filesystem::file_size(argv[1])) / (1 << 20);
  std::printf("%-44s %10.1f x  (%.1f MiB for a %.1f MiB file, target < 4)\n",
              gcode ? "G-code mode peak memory / file size:" : "peak memory / file size:",
              peak / size, peak, size);
  return 0;
}
