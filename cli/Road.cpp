#include "Road.h"

#include <optional>
#include <utility>

#include "core/Errors.h"

namespace vellicor::cli {

namespace {

// Lines stepped between two progress reports: often enough for a display,
// rare enough to cost nothing.
constexpr std::size_t kStepsPerReport = 1 << 16;

// The G00 error callback captures the caller's locals; it must not outlive them.
class G00ErrorHandler {
 public:
  G00ErrorHandler(Workspace& ws, std::function<void()> handler) : ws_(ws) {
    ws_.OnG00Error = std::move(handler);
  }
  ~G00ErrorHandler() { ws_.OnG00Error = nullptr; }
  G00ErrorHandler(const G00ErrorHandler&) = delete;
  G00ErrorHandler& operator=(const G00ErrorHandler&) = delete;

 private:
  Workspace& ws_;
};

void Execute(Workspace& ws, const StepProgress& progress) {
  if (!progress) {
    ws.BatchRun();
    return;
  }
  // The batch run has no progress hook, so step in slices with its own stop
  // conditions, then let it finish: with the input pane empty or StopFlag
  // set it only does its end-of-input part.
  const std::size_t total = ws.RichEdit1.LineCount();
  while (!ws.RichEdit1.Empty() && ws.StopFlag != 1) {
    for (std::size_t i = 0; i < kStepsPerReport && !ws.RichEdit1.Empty() && ws.StopFlag != 1; ++i) {
      ws.LineStep();
    }
    progress(total - ws.RichEdit1.LineCount(), total);
  }
  ws.BatchRun();
}

// Bytes: a std::string_view (copied) or a std::string&& (loaded in place).
template <class Bytes>
std::size_t Road(Workspace& ws, const std::string& path, Bytes&& bytes,
                 const RoadSettings& settings, const StepProgress& progress) {
  // Open.
  ws.ResetWorkspace();
  ws.Memo1.SetText(path + "\r\n");
  ws.RichEdit1.Load(std::forward<Bytes>(bytes));
  ws.Edit3.SetText(settings.zUp);
  const std::size_t linesLoaded = ws.RichEdit1.LineCount();

  // A rejected line is never consumed: it is still first in the input pane.
  auto rejected = [&](const std::string& message) {
    return InputLineError(linesLoaded - ws.RichEdit1.LineCount() + 1, ws.Edit1.Text(), message);
  };

  // Execute optimization.
  std::optional<InputLineError> g00Error;
  {
    const G00ErrorHandler handler(
        ws, [&] { g00Error.emplace(rejected(vellicor::messages::kG00ErrorText)); });
    try {
      Execute(ws, progress);
    } catch (const EConvertError& e) {
      throw rejected(e.what());
    }
  }
  if (g00Error) throw *g00Error;

  // Clear and finish.
  if (settings.finish) ws.FinishOutput();
  return linesLoaded;
}

}  // namespace

std::size_t OptimizeProgram(Workspace& ws, const std::string& path, std::string_view bytes,
                            const RoadSettings& settings, const StepProgress& progress) {
  return Road(ws, path, bytes, settings, progress);
}

std::size_t OptimizeProgram(Workspace& ws, const std::string& path, std::string&& bytes,
                            const RoadSettings& settings, const StepProgress& progress) {
  return Road(ws, path, std::move(bytes), settings, progress);
}

std::int64_t EmittedRecordCount(const Workspace& ws) {
  std::int64_t emitted = 0;
  for (std::int32_t k = 1; k <= ws.RecordCount; ++k) {
    if (ws.Records[static_cast<std::size_t>(k)].Id == 0) ++emitted;
  }
  return emitted;
}

}  // namespace vellicor::cli
