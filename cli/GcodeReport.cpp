#include "GcodeReport.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CliMessages.h"
#include "gcode/read/DecimalText.h"
#include "gcode/read/ToolChoice.h"

namespace vellicor::cli {

namespace {

using Json = nlohmann::ordered_json;

Json Rounded(double value, int decimals) {
  if (!std::isfinite(value)) return nullptr;
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(value * scale) / scale;
  return std::isfinite(rounded) ? Json(rounded) : Json(value);
}

double SavingPercent(const Travel& travel) {
  if (!(travel.before > 0)) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>((travel.before - travel.after) / travel.before * 100);
}

std::string Dump(const Json& j) {
  // File names and program lines are bytes; one that is not UTF-8 must not stop the report.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace

std::string FormatHumanGcodeReport(const std::string& input, const OptimizeResult& r,
                                   double seconds) {
  const GcodeSummary& g = *r.gcode;
  std::ostringstream s;
  s << std::fixed;
  s << messages::kProgram << ": " << input << '\n';
  s << "  machine           " << gcode::MachineKindName(g.machine) << '\n';
  s << "  tool rule         " << gcode::ToolRuleText(g.rule) << '\n';
  s << "  lines read        " << r.linesRead << '\n';
  s << "  lines written     " << r.linesWritten << '\n';
  s << "  strokes           " << g.strokes << " (moved " << g.strokesMoved << ", reversed "
    << g.strokesReversed << ")\n";
  s << "  groups            " << g.groups << " (kept in file order " << g.groupsKeptInFileOrder
    << ")\n";
  if (g.keptWholeFile) s << messages::kReportKeptWholeFile << '\n';
  s << "  improvement moves " << g.improvementMoves << '\n';
  if (g.precedence) {
    s << messages::kReportTolerance << gcode::DecimalText(g.tolerance, 4);
    if (g.toleranceLine > 0) s << messages::kReportToleranceNamed << g.toleranceLine << ')';
    s << '\n';
  }
  s << "  tool-up travel XY " << std::setprecision(4) << static_cast<double>(r.travel->before)
    << " -> " << static_cast<double>(r.travel->after);
  const double saving = SavingPercent(*r.travel);
  if (std::isnan(saving)) {
    s << " (no travel before)\n";
  } else {
    s << messages::kReportSaving << std::setprecision(2) << saving << "%)\n";
  }
  s << "  check             " << (r.check->result.Same ? "same" : "different") << " ("
    << r.check->result.CuttingMovesCompared << " cutting moves compared)\n";
  s << messages::kReportTime << std::setprecision(3) << seconds << messages::kReportSeconds
    << '\n';
  return s.str();
}

std::string FormatJsonGcodeReport(const std::string& input, const OptimizeResult& r,
                                  double seconds) {
  const GcodeSummary& g = *r.gcode;
  Json j;
  j["input"] = input;
  j["mode"] = "gcode";
  j["machine"] = std::string(gcode::MachineKindName(g.machine));
  j["tool_rule"] = gcode::ToolRuleText(g.rule);
  j["reverse"] = g.reverse;
  j["lines_read"] = r.linesRead;
  j["lines_written"] = r.linesWritten;
  j["strokes"] = g.strokes;
  j["strokes_moved"] = g.strokesMoved;
  j["strokes_reversed"] = g.strokesReversed;
  j["groups"] = g.groups;
  j["groups_kept_in_file_order"] = g.groupsKeptInFileOrder;
  j["kept_whole_file"] = g.keptWholeFile;
  j["improvement_moves"] = g.improvementMoves;
  if (g.precedence) {
    j["tolerance"] = Rounded(static_cast<double>(g.tolerance), 4);
    j["tolerance_line"] = g.toleranceLine > 0 ? Json(g.toleranceLine) : Json(nullptr);
  }
  j["travel_before"] = Rounded(static_cast<double>(r.travel->before), 4);
  j["travel_after"] = Rounded(static_cast<double>(r.travel->after), 4);
  j["saving_percent"] = Rounded(SavingPercent(*r.travel), 2);
  j["check"] = r.check->result.Same ? "same" : "different";
  j["cutting_moves_compared"] = r.check->result.CuttingMovesCompared;
  j["seconds"] = Rounded(seconds, 3);
  return Dump(j);
}

std::string FormatJsonExplanation(const gcode::Explanation& e) {
  auto barrier = [](const gcode::ExplainedBarrier& b) {
    Json j;
    j["line"] = b.Line;
    j["text"] = b.Text;
    j["kind"] = b.Kind;
    return j;
  };
  // A refused file has no reading: its fields are null, not empty texts.
  auto text = [&e](const std::string& value) {
    return e.Refused ? Json(nullptr) : Json(value);
  };
  Json j;
  j["machine"] = text(e.Machine);
  j["machine_reason"] = text(e.MachineReason);
  j["tool_rule"] = text(e.ToolRule);
  j["tool_reason"] = text(e.ToolReason);
  j["units"] = text(e.Units);
  j["groups"] = Json::array();
  for (const gcode::ExplainedGroup& group : e.Groups) {
    Json g;
    g["first_line"] = group.FirstLine;
    g["last_line"] = group.LastLine;
    g["strokes"] = group.Strokes;
    g["barrier"] = group.Barrier ? barrier(*group.Barrier) : Json(nullptr);
    g["kept"] = group.Kept.empty() ? Json(nullptr) : Json(group.Kept);
    j["groups"].push_back(g);
  }
  j["strokes"] = e.Strokes;
  j["travel"] = e.Refused ? Json(nullptr) : Rounded(static_cast<double>(e.Travel), 4);
  j["barriers"] = Json::array();
  for (const gcode::ExplainedBarrier& b : e.Barriers) j["barriers"].push_back(barrier(b));
  if (e.Refused) {
    Json refused;
    refused["line"] = e.Refused->Line;
    refused["text"] = e.Refused->Text;
    refused["reason"] = e.Refused->Reason;
    j["refused"] = refused;
  } else {
    j["refused"] = nullptr;
  }
  return Dump(j);
}

}  // namespace vellicor::cli
