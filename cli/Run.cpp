#include "Run.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include "CliMessages.h"
#include "CommandLine.h"
#include "core/Errors.h"
#include "core/FileAccess.h"
#include "ProgressMeter.h"
#include "core/RapidTravel.h"
#include "Road.h"
#include "TravelReport.h"
#include "classic/Workspace.h"

namespace vellicor::cli {

namespace {

namespace fs = std::filesystem;

std::string ReadStream(std::istream& in) {
  std::string bytes;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    throw EFOpenError(FormatMessage(vellicor::messages::kCannotOpenFile,
                                    messages::kStandardInputName, SystemErrorText(EIO)));
  }
  return bytes;
}

// Two names for one file, through links and relative paths alike.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

void Save(const CliOptions& o, std::string_view text, std::ostream& out) {
  if (o.inPlace) {
    // Through a symbolic link to the file it names, which keeps the link.
    std::error_code ec;
    const fs::path target = fs::canonical(o.input, ec);
    WriteFileAtomically(ec ? o.input : target.string(), text);
  } else if (!o.output.empty()) {
    WriteFileAtomically(o.output, text);
  } else {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) throw EWriteError(vellicor::messages::kStreamWriteError);
  }
}

}  // namespace

double Console::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const Console& console) {
  const auto parsed = ParseCommandLine(args, out, err);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  const CliOptions& o = std::get<CliOptions>(parsed);

  const bool fromStdin = o.input == "-";
  const std::string name = fromStdin ? messages::kStandardInputName : o.input;
  if (!o.output.empty() && !fromStdin && SameFile(o.input, o.output)) {
    return ReportUsageError(err, FormatMessage(messages::kOutputIsInput, o.output));
  }

  try {
    const double start = console.seconds();
    std::string bytes = fromStdin ? ReadStream(in) : ReadFileBytes(o.input);
    // The input's travel is measured before the run takes the bytes over.
    const bool reported = o.stats || o.json;
    const Extended travelBefore = reported ? MeasureRapidTravel(bytes) : 0.0L;

    Workspace ws;
    std::size_t linesRead = 0;
    {
      std::optional<ProgressMeter> meter;
      StepProgress progress;
      if (console.errIsTerminal && !o.quiet && bytes.size() > console.progressFromBytes) {
        meter.emplace(err, name);
        progress = [&meter](std::size_t done, std::size_t total) { meter->Show(done, total); };
      }
      linesRead = OptimizeProgram(ws, o.input, std::move(bytes), {o.zUp, o.finish}, progress);
    }
    Save(o, ws.memo4.Text(), out);
    const double seconds = console.seconds() - start;

    if (reported) {
      const TravelReport report{name,
                                EmittedRecordCount(ws),
                                linesRead,
                                ws.memo4.LineCount(),
                                travelBefore,
                                MeasureRapidTravel(ws.memo4.Text()),
                                seconds};
      err << (o.json ? FormatJsonReport(report) : FormatHumanReport(report)) << std::flush;
    }
    return kExitDone;
  } catch (const InputLineError& e) {
    err << messages::kProgram << ": " << name << ':' << e.Number() << ": " << e.Line() << ": "
        << e.what() << '\n';
    return kExitInputRejected;
  } catch (const vellicor::Exception& e) {
    err << messages::kProgram << ": " << e.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace vellicor::cli
