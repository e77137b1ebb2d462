#pragma once
// The usual console table, plus the time of every run kept by name, so that
// a benchmark program can print ratios between its cases at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vellicor::bench {

class TimingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      // Repetitions report their median as an aggregate of its own; with
      // --benchmark_report_aggregates_only it is all there is.
      if (run.run_type == Run::RT_Iteration) {
        seconds_[run.run_name.str()].push_back(run.real_accumulated_time /
                                               static_cast<double>(run.iterations));
      } else if (run.aggregate_name == "median") {
        medians_[run.run_name.str()] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Median wall-clock seconds per iteration over the repetitions; 0 when
  // the benchmark did not run (filtered out).
  double Seconds(const std::string& name) const {
    if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
    const auto found = seconds_.find(name);
    if (found == seconds_.end()) return 0.0;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

  // Prints slower / faster when both ran.
  void PrintRatio(const std::string& label, const std::string& slower,
                  const std::string& faster) const {
    const double a = Seconds(slower), b = Seconds(faster);
    if (a > 0 && b > 0)
      std::printf("%-44s %10.1f x  (%.4f s / %.4f s)\n", label.c_str(), a / b, a, b);
  }

 private:
  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, double> medians_;
};

}  // namespace vellicor::bench
