/*
 * Runs the optimizer once and hands its output out piece by piece. Start builds the options, runs
 * Optimize, throws if a refusal or failed check left no output, then cuts the output into pieces;
 * Place and PlaceAll move one shared index, next_, through them. The pieces are views into the
 * stored result's text and must not be used after it is replaced or reset. ExplainGcode works from
 * the input alone and touches no session.
 */
#include "GcodeSession.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "FillText.h"
#include "WindowTexts.h"
#include "gcode/StrokePieces.h"
#include "gcode/read/Explanation.h"

namespace {

namespace msg = window_texts;

std::string Number(vellicor::Extended value) {
  char text[64];
  // Three decimals, rounded: 12.3456 gives "12.346". Text past 63 characters is cut.
  std::snprintf(text, sizeof text, "%.3Lf", value);
  return text;
}

// Why nothing was written, in the engine's own words.
std::string NotWrittenMessage(const vellicor::OptimizeResult& result) {
  if (result.rejected) {
    return FillText(msg::kGcodeRefused,
                    {std::to_string(result.rejected->number), result.rejected->message});
  }
  // Start calls this only after a refusal or a check that found differences, so with no refusal
  // result.check is set.
  std::string message = msg::kGcodeCheckFailed;
  for (const auto& difference : result.check->result.Differences) {
    message += "\n" + difference.Description;
  }
  return message;
}

}  // namespace

vellicor::OptimizeOptions GcodeOptionsOf(const GcodeChoice& choice) {
  vellicor::OptimizeOptions options;
  options.mode = vellicor::Mode::GCode;
  options.gcode.Read.Machine = choice.machine;
  options.gcode.Reverse = choice.reverse;
  options.gcode.Improve = choice.improve ? 1 : 0;
  return options;
}

void GcodeSession::Start(std::string_view input, const GcodeChoice& choice) {
  vellicor::OptimizeResult result = vellicor::Optimize(input, GcodeOptionsOf(choice));
  // An empty output alone is no failure; a refusal or a failed check must come with it.
  if (result.output.empty() && (result.rejected || (result.check && !result.check->result.Same))) {
    throw EGcodeNotWritten(NotWrittenMessage(result));
  }
  vellicor::gcode::ReadOptions again;
  if (result.gcode) {
    // The output is split under the machine and tool rule the run reported, not under ones worked
    // out afresh.
    again.Machine = result.gcode->machine;
    again.Tool = result.gcode->rule;
  }
  // Computed before anything changes, so a failure leaves the session whole.
  std::optional<vellicor::OptimizeResult> kept(std::move(result));
  std::vector<std::string_view> pieces = vellicor::gcode::StrokePieces(kept->output, again);
  result_ = std::move(kept);
  pieces_ = std::move(pieces);
  next_ = 0;
}

std::string_view GcodeSession::Place() {
  if (Done()) return {};
  return pieces_[next_++];
}

std::string GcodeSession::PlaceAll() {
  // Continues from next_: after two calls of Place on five pieces it joins the last three, and
  // Done is then true.
  std::string rest;
  while (!Done()) rest += Place();
  return rest;
}

void GcodeSession::Reset() {
  pieces_.clear();
  result_.reset();
  next_ = 0;
}

const std::string& GcodeSession::Output() const {
  // Static, so the returned reference stays valid when there is no result.
  static const std::string none;
  return result_ ? result_->output : none;
}

std::string GcodeSession::Summary() const {
  // A run without travel figures or a check also gives an empty summary.
  if (!result_ || !result_->gcode || !result_->travel || !result_->check) return {};
  const vellicor::GcodeSummary& g = *result_->gcode;
  const vellicor::Travel& travel = *result_->travel;
  const auto count = [](std::uint64_t n) { return std::to_string(n); };
  std::string text = msg::kSummaryTitle;
  for (const std::string& line :
       {FillText(msg::kSummaryTravelBefore, {Number(travel.before)}),
        FillText(msg::kSummaryTravelAfter, {Number(travel.after)}),
        FillText(msg::kSummaryStrokes, {count(g.strokes)}),
        FillText(msg::kSummaryMoved, {count(g.strokesMoved)}),
        FillText(msg::kSummaryReversed, {count(g.strokesReversed)}),
        FillText(msg::kSummaryGroups, {count(g.groups)}),
        FillText(msg::kSummaryKept, {count(g.groupsKeptInFileOrder)}), std::string(msg::kSummaryCheck),
        FillText(msg::kSummaryCompared, {count(result_->check->result.CuttingMovesCompared)}),
        FillText(msg::kSummaryTool, {result_->check->rule})}) {
    text += "\n" + line;
  }
  return text + "\n";
}

std::string ExplainGcode(std::string_view input, const GcodeChoice& choice) {
  const vellicor::OptimizeOptions options = GcodeOptionsOf(choice);
  using namespace vellicor::gcode;
  return RenderExplanation(Explain(Read(input, options.gcode.Read), input));
}
