#include "Run.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include "CliMessages.h"
#include "CommandLine.h"
#include "Optimize.h"
#include "ProgressMeter.h"
#include "TravelReport.h"
#include "core/Errors.h"
#include "core/FileAccess.h"
#include "core/Messages.h"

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

// A symbolic link is written where it points, so that it stays a link.
void WriteThroughLink(const std::string& path, std::string_view text, bool resolveAlways) {
  std::error_code ec;
  const bool link = resolveAlways || fs::is_symlink(path, ec);
  const fs::path target = link ? fs::canonical(path, ec) : fs::path();
  WriteFileAtomically(!link || ec ? path : target.string(), text);
}

void Save(const CliOptions& o, std::string_view text, std::ostream& out) {
  if (o.inPlace) {
    WriteThroughLink(o.input, text, true);
  } else if (!o.output.empty() && o.output != "-") {
    // Only a link is resolved, so that messages name the file as it was given.
    WriteThroughLink(o.output, text, false);
  } else {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) throw EWriteError(vellicor::messages::kStreamWriteError);
  }
}

// A program's line as messages show it: control bytes (below 0x20, and 0x7F)
// as \xHH, so that a terminal never takes them as commands; every other byte
// as it is.
std::string Printable(std::string_view line) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(line.size());
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}

void ReportRejectedLine(std::ostream& err, const std::string& name, const RejectedLine& line) {
  err << messages::kProgram << ": " << name << ':' << line.number << ": " << Printable(line.text)
      << ": " << Printable(line.message) << '\n';
}

void ReportHint(std::ostream& err) { err << messages::kProgram << ": " << messages::kZUpHint << '\n'; }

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
  if (!o.output.empty() && o.output != "-" && !fromStdin && SameFile(o.input, o.output)) {
    return ReportUsageError(err, FormatMessage(messages::kOutputIsInput, o.output));
  }

  try {
    const double start = console.seconds();
    const std::string bytes = fromStdin ? ReadStream(in) : ReadFileBytes(o.input);

    OptimizeOptions options;
    options.classic = {o.zUp, o.finish};
    options.measureTravel = o.stats || o.json;
    std::optional<ProgressMeter> meter;
    if (console.errIsTerminal && !o.quiet && bytes.size() > console.progressFromBytes) {
      meter.emplace(err, name);
      options.progress = [&meter](std::size_t done, std::size_t total) { meter->Show(done, total); };
    }
    const OptimizeResult result = Optimize(bytes, options);
    meter.reset();  // a message after it starts on a line of its own

    if (result.rejected) {
      ReportRejectedLine(err, name, *result.rejected);
      if (result.rejected->reason == RejectedLine::Reason::RapidOutsideStroke) ReportHint(err);
      return kExitInputRejected;
    }
    Save(o, result.output, out);
    const double seconds = console.seconds() - start;

    if (result.travel) {
      const TravelReport report{name,
                                result.recordsEmitted,
                                result.linesRead,
                                result.linesWritten,
                                result.travel->before,
                                result.travel->after,
                                seconds};
      err << (o.json ? FormatJsonReport(report) : FormatHumanReport(report)) << std::flush;
    }
    // A report for scripts stays the only thing on standard error.
    if (result.recordsEmitted == 0 && !o.json) ReportHint(err);
    return kExitDone;
  } catch (const vellicor::Exception& e) {
    err << messages::kProgram << ": " << e.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace vellicor::cli
