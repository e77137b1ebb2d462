// The Preview window on a drawing of a million moves, on the offscreen
// platform (or the one QT_QPA_PLATFORM names):
//
//   PreviewFirstPaint: SetToolpaths and the first paint of a 1280 x 800
//     canvas, from the toolpaths to pixels (target: 1 s or less, printed
//     with the CPU time of all threads and the machine's load).
//   PreviewRender/zoom:Z/after:A: rendering the order before (A=0) or after
//     (A=1) anew at Z times the fitted scale about the drawing's centre: what
//     the end of a wheel or drag gesture costs.
//   PreviewCachedPaint: a paint during a gesture, from the cached image.
//
// With VELLICOR_PREVIEW_PNG=FILE, the window after its first paint is saved
// to FILE, to look at.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "PreviewCanvas.h"
#include "PreviewWindow.h"
#include "TimingReporter.h"
#include "picture/TravelSummary.h"

namespace {

using vellicor::picture::MoveKind;
using vellicor::picture::MoveShape;
using vellicor::picture::Point;
using vellicor::picture::Toolpath;

constexpr int kStrokes = 200'000;  // of five moves each: travel, three lines, an arc

struct Drawing {
  Toolpath before, after;
};

// Small strokes scattered over 400 x 300 mm: before in the order they were
// generated, after in rows of 10 mm, left to right, as a good order would go.
const Drawing& MillionMoves() {
  static const Drawing drawing = [] {
    std::vector<Point> starts(kStrokes);
    std::uint32_t seed = 2026;
    const auto next = [&seed](double size) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<double>(seed >> 8) / (1u << 24) * size;
    };
    for (Point& start : starts) start = {next(400), next(300)};
    std::vector<Point> sorted = starts;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Point& a, const Point& b) {
      const auto rowA = static_cast<int>(a.Y / 10), rowB = static_cast<int>(b.Y / 10);
      return rowA != rowB ? rowA < rowB : a.X < b.X;
    });
    Drawing d;
    for (auto [toolpath, order] : {std::pair{&d.before, &starts}, std::pair{&d.after, &sorted}}) {
      toolpath->Reserve(5 * kStrokes);
      Point at{0, 0};
      for (const Point& s : *order) {
        toolpath->AddLine(MoveKind::Travel, at, s);
        toolpath->AddStrokeStart(s);
        const Point a{s.X + 1.5L, s.Y}, b{s.X + 1.5L, s.Y + 1}, c{s.X, s.Y + 1};
        toolpath->AddLine(MoveKind::Cut, s, a);
        toolpath->AddLine(MoveKind::Cut, a, b);
        toolpath->AddLine(MoveKind::Cut, b, c);
        toolpath->AddArc(MoveKind::Cut, MoveShape::ArcCounterclockwise, c, s, {s.X, s.Y + 0.5L});
        at = s;
      }
    }
    return d;
  }();
  return drawing;
}

std::unique_ptr<PreviewWindow> ShownWindow() {
  auto window = std::make_unique<PreviewWindow>();
  window->show();
  window->Canvas()->setFixedSize(1280, 800);
  QCoreApplication::processEvents();
  return window;
}

QString Summary(const Drawing& d) {
  const auto s = vellicor::picture::SummarizeTravel(d.before, d.after);
  return QString::fromStdString(s.Before + "   " + s.After + "   " + s.Saving);
}

// The CPU time of the whole process, every thread (the order after is
// converted on a thread of its own), in seconds.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double firstPaintCpu = 0;  // per iteration, for the line printed at the end

void PreviewFirstPaint(benchmark::State& state) {
  const Drawing& drawing = MillionMoves();
  double render = 0;
  QElapsedTimer timer;
  double convert = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = ShownWindow();
    state.ResumeTiming();
    const double cpuFrom = ProcessCpuSeconds();
    timer.start();
    window->SetToolpaths(drawing.before, drawing.after, Summary(drawing));
    convert += static_cast<double>(timer.nsecsElapsed()) / 1e9;
    window->Canvas()->repaint();
    cpu += ProcessCpuSeconds() - cpuFrom;
    state.PauseTiming();
    if (!window->Canvas()->RenderIsCurrent()) state.SkipWithError("the paint did not render");
    render += window->Canvas()->LastRenderSeconds();
    if (qEnvironmentVariableIsSet("VELLICOR_PREVIEW_PNG")) {
      window->grab().save(qEnvironmentVariable("VELLICOR_PREVIEW_PNG"));
    }
    state.counters["lines"] = static_cast<double>(window->Canvas()->LastRenderLines());
    window.reset();
    state.ResumeTiming();
  }
  state.counters["moves"] = static_cast<double>(drawing.before.Moves().size());
  state.counters["set_s"] = convert / static_cast<double>(state.iterations());
  state.counters["render_s"] = render / static_cast<double>(state.iterations());
  firstPaintCpu = cpu / static_cast<double>(state.iterations());
  state.counters["cpu_s"] = firstPaintCpu;
}
BENCHMARK(PreviewFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void PreviewRender(benchmark::State& state) {
  const Drawing& drawing = MillionMoves();
  auto window = ShownWindow();
  window->SetToolpaths(drawing.before, drawing.after, Summary(drawing));
  PreviewCanvas& canvas = *window->Canvas();
  canvas.ZoomAt(QPointF(640, 400), static_cast<double>(state.range(0)));
  const bool after = state.range(1) != 0;
  for (auto _ : state) {
    // The other order first, untimed: what is timed is then a render of
    // this view, as at the end of a gesture.
    state.PauseTiming();
    canvas.ShowAfter(!after);
    canvas.repaint();
    state.ResumeTiming();
    canvas.ShowAfter(after);
    canvas.repaint();
  }
  state.counters["lines"] = static_cast<double>(canvas.LastRenderLines());
}
BENCHMARK(PreviewRender)
    ->ArgsProduct({{1, 8, 64}, {0, 1}})
    ->ArgNames({"zoom", "after"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PreviewCachedPaint(benchmark::State& state) {
  const Drawing& drawing = MillionMoves();
  auto window = ShownWindow();
  window->SetToolpaths(drawing.before, drawing.after, Summary(drawing));
  PreviewCanvas& canvas = *window->Canvas();
  canvas.repaint();
  for (auto _ : state) canvas.repaint();
  if (!canvas.RenderIsCurrent()) state.SkipWithError("the cache is not current");
}
BENCHMARK(PreviewCachedPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  QApplication app(argc, argv);
  vellicor::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double firstPaint = reporter.Seconds("PreviewFirstPaint/iterations:3/real_time");
  if (firstPaint > 0) {
    // Wall time is what the user waits; on a shared machine it is the CPU
    // time stretched by the other processes, hence the load beside it.
    double load[1] = {0};
    getloadavg(load, 1);
    std::printf(
        "first paint of %d moves: %.3f s wall (target <= 1 s), %.3f s CPU (all threads), "
        "load average %.2f on %d cores\n",
        5 * kStrokes, firstPaint, firstPaintCpu, load[0], QThread::idealThreadCount());
  }
  benchmark::Shutdown();
  return 0;
}
