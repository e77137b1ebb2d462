#pragma once
// Every text vellicor-cli shows of its own, in one place. The engine's
// messages (engine/core/Messages.h, engine/classic/ClassicMessages.h) reach
// the user unchanged inside these.

namespace vellicor::cli::messages {

inline constexpr const char* kProgram = "vellicor-cli";

// The name that messages and the report give to standard input.
inline constexpr const char* kStandardInputName = "<stdin>";

inline constexpr const char* kUsage =
    "usage: vellicor-cli [options] INPUT  (vellicor-cli --help tells more)";

inline constexpr const char* kDescription =
    "Reorders the strokes of a G-code program so that the travel between them gets shorter.\n"
    "The classic mode (the default) reads strokes opened by \"G00 Z\" and the Z-up text, as\n"
    "Vellicor's \"Execute optimization\" and \"Clear and finish\" do, and writes CR LF line\n"
    "ends. The G-code mode (--mode gcode) reads any G-code as a machine does: every cut is\n"
    "executed exactly as before and only the tool-up travel between strokes changes; a file\n"
    "it cannot follow is refused with the line and the reason, and every result is checked\n"
    "by an independent reading before it is written. INPUT \"-\" reads standard input.\n";

inline constexpr const char* kFooter =
    "Exit status: 0 done; 1 the program has a line the optimizer rejects or the G-code mode\n"
    "refuses (also with --explain), or --strict and a changed cut (nothing is written);\n"
    "2 a usage error, or a file that cannot be read or written; 3 the G-code mode's check\n"
    "found that the result would cut differently (an internal error: nothing is written).";

// Help for the options that choose and steer a mode.
inline constexpr const char* kHelpMode =
    "How strokes are read: classic (default) or gcode (any G-code, as a machine reads it)";
inline constexpr const char* kHelpMachine =
    "G-code mode: the kind of machine (default auto: inferred); decides reversal and order";
inline constexpr const char* kHelpTool =
    "G-code mode: how to tell tool down (default auto: inferred); z:VALUE is down at Z <= VALUE";
inline constexpr const char* kHelpReverse =
    "G-code mode: strokes may be drawn from their other end (default for pens)";
inline constexpr const char* kHelpNoReverse =
    "G-code mode: never draw a stroke backwards (default for every machine but pens)";
inline constexpr const char* kHelpImprove =
    "G-code mode: effort spent improving the order after the nearest-first one (default 0)";
inline constexpr const char* kHelpTolerance =
    "G-code mode, machines that cut: how near two paths must come to keep their\n"
    "order, in the file's units (default: the largest tool diameter named in its\n"
    "comments, at least 2.5 mm)";
inline constexpr const char* kBadTolerance =
    "--tolerance: '%s' is not a positive number";
inline constexpr const char* kHelpExplain =
    "G-code mode: print how the file is read (machine, tool rule, groups, barriers, strokes,\n"
    "travel, refusal) instead of a program; with --json as one object on standard output";
inline constexpr const char* kHelpSvg =
    "Also write the toolpath before and after (cuts, travel, stroke starts) as an SVG picture";
inline constexpr const char* kHelpStrict =
    "Classic mode: a result that would cut differently is an error (exit 1, nothing written)";

// Options given with the other mode; %s is the option.
inline constexpr const char* kOnlyGcode = "%s applies only to the G-code mode (--mode gcode)";
inline constexpr const char* kOnlyClassic = "%s applies only to the classic mode (--mode classic)";
inline constexpr const char* kSvgNeedsHeight =
    "--svg needs a Z-up text that reads as a height, to tell cuts from travel";

// Usage errors beyond those the argument parser finds; %s is replaced in order.
inline constexpr const char* kInPlaceNeedsFile =
    "--in-place needs an INPUT file, not standard input";
inline constexpr const char* kOutputIsInput =
    "--output %s names the input file; --in-place overwrites it";

// Said once after a classic-mode run that met the G00 error, or emitted no
// record: the program most likely does not open its strokes the way the
// classic mode expects. It names the option that changes how strokes are found.
inline constexpr const char* kZUpHint =
    "hint: the program does not seem to follow the Z-up convention (each stroke opened by "
    "\"G00 Z\" and the Z-up text); --z-up sets that text, and --mode gcode reads any G-code "
    "as a machine does";

// The classic mode's check (a warning; an error with --strict): the input
// line, its text, the rule, and what differs. A difference with no input
// line names the output line instead.
inline constexpr const char* kWarning = "warning: ";
inline constexpr const char* kChangedCut = "the output does not cut this move as the input does";
inline constexpr const char* kChangedCutOutputLine = "output line ";
inline constexpr const char* kClassicRule = "rule: down below Z ";

// The G-code mode's check found a difference: the first ones follow, each
// with its line on both sides.
inline constexpr const char* kCheckFailed = "internal check failed: ";
inline constexpr const char* kInputLine = "input line ";
inline constexpr const char* kOutputLine = "output line ";

// The human report (--stats): a title line with the input's name, then one
// labelled line per value.
inline constexpr const char* kReportRecordsEmitted = "  records emitted   ";
inline constexpr const char* kReportLinesRead = "  lines read        ";
inline constexpr const char* kReportLinesWritten = "  lines written     ";
inline constexpr const char* kReportRapidTravel = "  rapid travel XY   ";
inline constexpr const char* kReportNoTravelBefore = " (no rapid travel before)";
inline constexpr const char* kReportSaving = " (saving ";  // then the percentage and "%)"
inline constexpr const char* kReportKeptWholeFile =
    "  order             the file's own: the new one travelled further as read back";
inline constexpr const char* kReportTolerance = "  overlap distance  ";
inline constexpr const char* kReportToleranceNamed = " (the tool diameter named at line ";
inline constexpr const char* kReportTime = "  time              ";
inline constexpr const char* kReportSeconds = " s";

}  // namespace vellicor::cli::messages
