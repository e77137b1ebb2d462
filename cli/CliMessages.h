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
    "Reorders the strokes of a G-code program so that the rapid travel between them gets\n"
    "shorter, as Vellicor's \"Execute optimization\" and \"Clear and finish\" do, and writes\n"
    "the result with CR LF line ends. INPUT \"-\" reads standard input.\n";

inline constexpr const char* kFooter =
    "Exit status: 0 done; 1 the program has a line the optimizer rejects (nothing is\n"
    "written); 2 a usage error, or a file that cannot be read or written.";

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
    "\"G00 Z\" and the Z-up text); --z-up sets that text";

// The human report (--stats): a title line with the input's name, then one
// labelled line per value.
inline constexpr const char* kReportRecordsEmitted = "  records emitted   ";
inline constexpr const char* kReportLinesRead = "  lines read        ";
inline constexpr const char* kReportLinesWritten = "  lines written     ";
inline constexpr const char* kReportRapidTravel = "  rapid travel XY   ";
inline constexpr const char* kReportNoTravelBefore = " (no rapid travel before)";
inline constexpr const char* kReportSaving = " (saving ";  // then the percentage and "%)"
inline constexpr const char* kReportTime = "  time              ";
inline constexpr const char* kReportSeconds = " s";

}  // namespace vellicor::cli::messages
