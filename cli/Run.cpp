#include "Run.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include "CliMessages.h"
#include "CommandLine.h"
#include "GcodeReport.h"
#include "Optimize.h"
#include "ProgressMeter.h"
#include "TravelReport.h"
#include "core/Errors.h"
#include "core/FileAccess.h"
#include "core/Messages.h"
#include "gcode/ToolpathOf.h"
#include "gcode/check/ClassicToolRule.h"
#include "gcode/read/Explanation.h"
#include "gcode/read/Lines.h"
#include "picture/SvgPicture.h"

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

// The text of a program's line (1-based), as messages show it.
std::string LineOf(std::string_view text, std::uint64_t number) {
  const gcode::LineTable table = gcode::ScanLines(text);
  if (number == 0 || number > table.Lines.size()) return {};
  return Printable(gcode::LineText(text, table.Lines[number - 1]));
}

// The classic mode's check, when it found a changed cut: one line naming
// the first difference, the input line (or the output's) and the rule.
std::string ChangedCutLine(const std::string& name, std::string_view input,
                           const CliOptions& o, const CheckReport& check) {
  const gcode::check::CheckDifference& d = check.result.Differences.front();
  std::string line = name + ':';
  if (d.InputLine != 0) {
    line += std::to_string(d.InputLine) + ": " + LineOf(input, d.InputLine) + ": ";
  } else {
    line += std::string(" ") + messages::kChangedCutOutputLine + std::to_string(d.OutputLine) +
            ": ";
  }
  return line + messages::kChangedCut + " (" + messages::kClassicRule + Printable(o.zUp) +
         "): " + Printable(d.Description);
}

void ReportCheckFailed(std::ostream& err, const gcode::check::CheckResult& check) {
  err << messages::kProgram << ": " << messages::kCheckFailed;
  bool first = true;
  for (const gcode::check::CheckDifference& d : check.Differences) {
    if (!first) err << messages::kProgram << ":   ";
    first = false;
    err << messages::kInputLine << d.InputLine << ", " << messages::kOutputLine << d.OutputLine
        << ": " << Printable(d.Description) << '\n';
  }
  if (first) err << '\n';
}

// --explain: the reading's account on standard output; a refused file is
// explained too, and its exit status is that of a run (1).
int ExplainFile(const CliOptions& o, std::string_view bytes, std::ostream& out) {
  const gcode::Reading reading = gcode::Read(bytes, gcode::ReadOptions{o.machine, o.tool});
  const gcode::Explanation explanation = gcode::Explain(reading, bytes);
  out << (o.json ? FormatJsonExplanation(explanation) : gcode::RenderExplanation(explanation));
  out.flush();
  if (!out) throw EWriteError(vellicor::messages::kStreamWriteError);
  return explanation.Refused ? kExitInputRejected : kExitDone;
}

// --svg: the toolpath of input and output under the one rule the run used.
void WritePicture(const CliOptions& o, const std::string& name, std::string_view input,
                  std::string_view output, const gcode::ToolRule& rule,
                  std::optional<gcode::MachineKind> machine) {
  const picture::Toolpath before = gcode::ToolpathOf(input, gcode::ReadOptions{machine, rule});
  const picture::Toolpath after = gcode::ToolpathOf(output, rule, before.GetUnits());
  WriteFileAtomically(o.svg, picture::SvgPicture(before, after, name));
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

    if (o.explain) return ExplainFile(o, bytes, out);

    OptimizeOptions options;
    options.classic = {o.zUp, o.finish};
    options.measureTravel = o.stats || o.json;
    if (o.gcodeMode) {
      options.mode = Mode::GCode;
      options.gcode.Read = gcode::ReadOptions{o.machine, o.tool};
      options.gcode.Reverse = o.reverse;
      options.gcode.Improve = o.improve;
      options.gcode.Tolerance = o.tolerance;
    } else {
      options.checkClassic = true;
    }
    std::optional<gcode::ToolRule> classicRule;
    if (!o.gcodeMode && !o.svg.empty()) {
      classicRule = gcode::check::ClassicToolRule(o.zUp);
      if (!classicRule) return ReportUsageError(err, messages::kSvgNeedsHeight);
    }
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
    if (o.gcodeMode && !result.check->result.Same) {
      ReportCheckFailed(err, result.check->result);
      return kExitCheckFailed;
    }
    std::string warning;
    if (!o.gcodeMode && result.check && !result.check->result.Same) {
      warning = ChangedCutLine(name, bytes, o, *result.check);
      if (o.strict) {
        err << messages::kProgram << ": " << warning << '\n';
        return kExitInputRejected;
      }
    }
    Save(o, result.output, out);
    if (!o.svg.empty()) {
      WritePicture(o, name, bytes, result.output,
                   o.gcodeMode ? result.gcode->rule : *classicRule,
                   o.gcodeMode ? std::optional(result.gcode->machine) : std::nullopt);
    }
    const double seconds = console.seconds() - start;

    // A report for scripts stays the only thing on standard error: the
    // warning goes into it.
    if (!warning.empty() && !o.json) {
      err << messages::kProgram << ": " << messages::kWarning << warning << '\n';
    }
    if (o.gcodeMode) {
      if (o.stats) err << FormatHumanGcodeReport(name, result, seconds) << std::flush;
      if (o.json) err << FormatJsonGcodeReport(name, result, seconds) << std::flush;
      return kExitDone;
    }
    if (result.travel) {
      const TravelReport report{name,
                                result.recordsEmitted,
                                result.linesRead,
                                result.linesWritten,
                                result.travel->before,
                                result.travel->after,
                                seconds,
                                warning};
      err << (o.json ? FormatJsonReport(report) : FormatHumanReport(report)) << std::flush;
    }
    if (result.recordsEmitted == 0 && !o.json) ReportHint(err);
    return kExitDone;
  } catch (const vellicor::Exception& e) {
    err << messages::kProgram << ": " << e.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace vellicor::cli
