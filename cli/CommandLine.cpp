#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <span>

#include "CliMessages.h"
#include "core/Errors.h"
#include "gcode/read/ToolChoice.h"
#include "gcode/read/Words.h"

namespace vellicor::cli {

namespace {

// Help shows each option's argument name only; the descriptions say which
// options exclude each other.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* opt) const override {
    return opt->get_type_size() != 0 ? " " + opt->get_type_name() : std::string();
  }
};

}  // namespace

int ReportUsageError(std::ostream& err, std::string_view message) {
  err << messages::kProgram << ": " << message << '\n' << messages::kUsage << '\n';
  return kExitFailure;
}

std::variant<CliOptions, int> ParseCommandLine(const std::vector<std::string>& args,
                                               std::ostream& out, std::ostream& err) {
  CliOptions o;
  CLI::App app{messages::kDescription, messages::kProgram};
  app.footer(messages::kFooter);
  app.formatter(std::make_shared<HelpFormatter>());
  app.get_formatter()->column_width(22);
  // CLI11 takes "/name" for an option on Windows by default; here an
  // argument starting with "/" is a file name on every system.
  app.allow_windows_style_options(false);

  app.add_option("INPUT", o.input, "The G-code program to optimize, or \"-\"")
      ->required()
      ->type_name("FILE");
  auto* output = app.add_option("-o,--output", o.output,
                                "Write the result to FILE (atomically) instead of standard output")
                     ->type_name("FILE");
  auto* inPlace =
      app.add_flag("--in-place", o.inPlace, "Write the result over INPUT (not with --output)");
  std::string mode = "classic";
  app.add_option("--mode", mode, messages::kHelpMode)
      ->type_name("classic|gcode")
      ->check(CLI::IsMember({"classic", "gcode"}).description(""));
  auto* zUp = app.add_option("--z-up", o.zUp,
                             "The text after G00 Z that opens a stroke (default 2.5400)")
      ->type_name("TEXT");
  bool noFinish = false;
  auto* noFinishFlag = app.add_flag("--no-finish", noFinish,
               "Skip \"Clear and finish\": keep the empty line after each stroke");
  auto* stats = app.add_flag("--stats", o.stats,
                             "Report records, lines, rapid travel and time on standard error");
  auto* json = app.add_flag(
      "--json", o.json, "The same report as one JSON object on standard error (not with --stats)");
  auto* quiet =
      app.add_flag("-q,--quiet", o.quiet, "Show no progress (not with --stats or --json)");
  auto* strict = app.add_flag("--strict", o.strict, messages::kHelpStrict);
  auto* svg = app.add_option("--svg", o.svg, messages::kHelpSvg)->type_name("FILE");
  std::string machine = "auto", tool = "auto";
  bool reverse = false, noReverse = false;
  auto* machineOption = app.add_option("--machine", machine, messages::kHelpMachine)
                            ->type_name("auto|pen|laser|plasma|mill|knife");
  auto* toolOption =
      app.add_option("--tool", tool, messages::kHelpTool)
          ->type_name("auto|z:VALUE|onoff|power:OFFVALUE|servo:DOWNVALUE|g0");
  auto* reverseFlag = app.add_flag("--reverse", reverse, messages::kHelpReverse);
  auto* noReverseFlag = app.add_flag("--no-reverse", noReverse, messages::kHelpNoReverse);
  auto* improve = app.add_option("--improve", o.improve, messages::kHelpImprove)
                      ->type_name("N")
                      ->check(CLI::Range(0, 1000).description(""));
  std::string tolerance;
  auto* toleranceOption =
      app.add_option("--tolerance", tolerance, messages::kHelpTolerance)->type_name("VALUE");
  auto* explain = app.add_flag("--explain", o.explain, messages::kHelpExplain);
  app.set_version_flag("--version", std::string(messages::kProgram) + " " + VELLICOR_VERSION);
  inPlace->excludes(output);
  stats->excludes(json);
  quiet->excludes(stats)->excludes(json);
  reverseFlag->excludes(noReverseFlag);
  explain->excludes(output)->excludes(inPlace)->excludes(stats)->excludes(svg);
  (void)strict;

  // CLI11 consumes the arguments from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kExitDone;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << '\n';
    return kExitDone;
  } catch (const CLI::ParseError& e) {
    return ReportUsageError(err, e.what());
  }
  o.finish = !noFinish;
  o.gcodeMode = mode == "gcode";
  // Options of the other mode would be ignored without a word: say so instead.
  const CLI::Option* onlyGcode[] = {machineOption, toolOption, reverseFlag,    noReverseFlag,
                                    improve,       explain,    toleranceOption};
  const CLI::Option* onlyClassic[] = {zUp, noFinishFlag};
  using Options = std::span<const CLI::Option* const>;
  for (const CLI::Option* option : o.gcodeMode ? Options(onlyClassic) : Options(onlyGcode)) {
    if (option->count() == 0) continue;
    return ReportUsageError(
        err, FormatMessage(o.gcodeMode ? messages::kOnlyClassic : messages::kOnlyGcode,
                           option->get_name()));
  }
  if (reverse || noReverse) o.reverse = reverse;
  if (toleranceOption->count() > 0) {
    Extended value = 0.0L;
    if (!gcode::ParseGcodeNumber(tolerance, value) || !(value > 0.0L)) {
      return ReportUsageError(err, FormatMessage(messages::kBadTolerance, tolerance));
    }
    o.tolerance = value;
  }
  try {
    o.machine = gcode::ParseMachineOption(machine);
    o.tool = gcode::ParseToolOption(tool);
  } catch (const gcode::EToolOption& e) {
    return ReportUsageError(err, e.what());
  }

  if (o.inPlace && o.input == "-") return ReportUsageError(err, messages::kInPlaceNeedsFile);
  return o;
}

}  // namespace vellicor::cli
