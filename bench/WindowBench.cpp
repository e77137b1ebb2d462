// The window's commands on large generated files, through the real TForm1 on
// the offscreen platform (or the platform QT_QPA_PLATFORM names), with the
// window shown and repainted after each command as a user would see it.
//
//   WindowRoad/1000000: Open, Execute optimization, Clear and finish and Save
//     of a million-line file; counters give each command's share in seconds.
//   WindowStep/lines:N/paint:P: one press of "Step by step" on an N-line file,
//     with (P=1) or without (P=0) the repaint that follows; the cost must not
//     grow with N.
//   WindowPreview/1000000: a click on Preview after optimizing a million-line
//     file, until its first picture is painted (reading both programs included).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "FileDialog.h"
#include "MessageBoxes.h"
#include "PreviewCanvas.h"
#include "PreviewWindow.h"
#include "Unit1.h"

namespace {

// A drawing of `lines` lines or a few more: groups of 50 strokes of five
// lines each at pseudo-random places, each group ended by a retract.
std::string GenerateDrawing(long lines) {
  std::string text = "G21\r\nG90\r\n";
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % 2'000'000;
  };
  const auto coordinate = [](std::uint32_t tenThousandths) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u.%04u", tenThousandths / 10000, tenThousandths % 10000);
    return std::string(buf);
  };
  long count = 2;
  while (count < lines) {
    for (int stroke = 0; stroke < 50; ++stroke) {
      const std::string x = coordinate(next()), y = coordinate(next());
      text += "G00 Z2.5400\r\nG00 X" + x + " Y" + y + "\r\nG01 Z-0.1000 F100\r\n";
      text += "G01 X" + coordinate(next()) + " Y" + y + " F400\r\n";
      text += "G01 X" + coordinate(next()) + " Y" + coordinate(next()) + "\r\n";
      count += 5;
    }
    text += "G00 Z5.0000\r\n";
    ++count;
  }
  text += "G00 X0.0000 Y0.0000\r\nM05\r\nM30\r\n";
  return text;
}

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

// The generated file of about `lines` lines, written once per size.
QString DrawingFile(long lines) {
  static std::map<long, QString> files;
  auto& path = files[lines];
  if (path.isEmpty()) {
    path = Folder().filePath(QStringLiteral("drawing-%1.gcode").arg(lines));
    QFile file(path);
    const std::string text = GenerateDrawing(lines);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) !=
                                                static_cast<qint64>(text.size())) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      std::abort();
    }
  }
  return path;
}

std::unique_ptr<TForm1> ShownWindow() {
  auto form = std::make_unique<TForm1>();
  form->show();
  QCoreApplication::processEvents();
  return form;
}

void OpenFile(TForm1& form, const QString& path) {
  FileDialog::SetNextFileName(path);
  form.Button1Click();
  QCoreApplication::processEvents();
}

void WindowRoad(benchmark::State& state) {
  const QString input = DrawingFile(state.range(0));
  const QString output = Folder().filePath(QStringLiteral("out.gcode"));
  auto form = ShownWindow();
  using Clock = std::chrono::steady_clock;
  std::map<const char*, double> seconds;
  const auto timed = [&](const char* name, auto&& command) {
    const auto start = Clock::now();
    command();
    QCoreApplication::processEvents();
    seconds[name] += std::chrono::duration<double>(Clock::now() - start).count();
  };

  for (auto _ : state) {
    timed("open_s", [&] {
      FileDialog::SetNextFileName(input);
      form->Button1Click();
    });
    timed("execute_s", [&] { form->Button2Click(); });
    timed("finish_s", [&] { form->Button4Click(); });
    timed("save_s", [&] {
      FileDialog::SetNextFileName(output);
      MessageBoxes::SetNextAnswer(true);  // replace the last iteration's file
      form->Button5Click();
    });
  }
  // The replace question is expected; any other box means a command failed.
  for (const ShownMessage& shown : MessageBoxes::TakeRecorded()) {
    if (shown.icon != QMessageBox::Question) state.SkipWithError("a command showed a message box");
  }
  for (const auto& [name, total] : seconds) {
    state.counters[name] = benchmark::Counter(total / static_cast<double>(state.iterations()));
  }
  state.counters["lines"] = static_cast<double>(state.range(0));
}
BENCHMARK(WindowRoad)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void WindowStep(benchmark::State& state) {
  const QString input = DrawingFile(state.range(0));
  auto form = ShownWindow();
  OpenFile(*form, input);
  for (auto _ : state) {
    if (form->Engine().RichEdit1.Empty()) {
      state.PauseTiming();
      OpenFile(*form, input);
      state.ResumeTiming();
    }
    form->Button3Click();
    if (state.range(1) != 0) QCoreApplication::processEvents();
  }
  if (!MessageBoxes::TakeRecorded().isEmpty()) state.SkipWithError("a step showed a message box");
}
BENCHMARK(WindowStep)->ArgsProduct({{10'000, 1'000'000}, {0, 1}})->ArgNames({"lines", "paint"})->Unit(benchmark::kMicrosecond);

// What a click on Preview costs the user: both programs read into
// toolpaths (the file as opened, the output pane), converted and painted
// once, until the Preview shows its first picture.
void WindowPreview(benchmark::State& state) {
  const QString input = DrawingFile(state.range(0));
  auto form = ShownWindow();
  OpenFile(*form, input);
  form->Button2Click();
  form->Button4Click();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    form->PreviewClick();
    QCoreApplication::processEvents();  // the window shown and laid out, as on a screen
    form->Preview()->Canvas()->repaint();
    state.PauseTiming();
    if (!form->Preview()->Canvas()->RenderIsCurrent()) {
      state.SkipWithError("no picture shown");
      break;
    }
    state.counters["drawn_lines"] = static_cast<double>(form->Preview()->Canvas()->LastRenderLines());
    form->Preview()->hide();
    state.ResumeTiming();
  }
  if (!MessageBoxes::TakeRecorded().isEmpty()) state.SkipWithError("a command showed a message box");
  state.counters["lines"] = static_cast<double>(state.range(0));
}
BENCHMARK(WindowPreview)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  QApplication app(argc, argv);
  MessageBoxes::StartRecording();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
