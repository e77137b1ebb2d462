#include "gcode/read/Reading.h"

#include <array>

#include "core/LargePages.h"
#include "gcode/read/Interpreter.h"
#include "gcode/read/ReadMessages.h"
#include "gcode/read/StrokeBuilder.h"
#include "gcode/read/ToolInference.h"
#include "gcode/read/Words.h"

namespace vellicor::gcode {

namespace {

// The file's own way of writing, from its motion lines.
class StyleSeen {
 public:
  void Line(std::string_view text, const Words& w, const LineMeaning& m, bool travel,
            const MachineState& after) {
    if (!m.Has(LineMeaning::kMoves)) return;
    if (!caseSeen_ && w.GCount > 0) {
      caseSeen_ = true;
      style_.LowerCase = w.LowerCase;
      style_.TwoDigitG = w.GTwoDigits;
      const std::size_t comment = text.find_first_of("(;");
      std::string_view words = text.substr(0, comment);
      while (!words.empty() && (words.back() == ' ' || words.back() == '\t')) words.remove_suffix(1);
      style_.Spaces = words.find(' ') != std::string_view::npos;
    }
    for (char axis : {'X', 'Y'}) {
      if (!w.Has(axis)) continue;
      const auto at = static_cast<std::size_t>(axis - 'A');
      ++decimals_[w.Decimals[at] & 15];
      if (w.Decimals[at] == 0) ++(((w.Points >> at) & 1U) != 0 ? wholeWithPoint_ : wholeBare_);
    }
    if (travel) {
      if (after.Modal.Motion == MotionCode::G1) {
        ++g1Travel_;
        if (!style_.TravelFeed && after.Modal.HasF()) style_.TravelFeed = after.Modal.F;
      } else {
        ++g0Travel_;
      }
    }
  }

  WritingStyle Finish(const LineTable& table) {
    std::uint64_t best = 0;
    for (std::size_t d = 0; d < decimals_.size(); ++d) {
      if (decimals_[d] > best) {
        best = decimals_[d];
        style_.Decimals = static_cast<std::uint8_t>(d);
      }
    }
    for (const SourceLine& line : table.Lines) {
      if (line.End != LineEnd::None) {
        style_.End = line.End;
        break;
      }
    }
    style_.TrailingPoint = wholeWithPoint_ > wholeBare_;
    style_.TravelWithG1 = g1Travel_ > g0Travel_;
    if (!style_.TravelWithG1) style_.TravelFeed.reset();
    return style_;
  }

 private:
  WritingStyle style_;
  bool caseSeen_ = false;
  std::array<std::uint64_t, 16> decimals_{};
  std::uint64_t g0Travel_ = 0, g1Travel_ = 0;
  std::uint64_t wholeWithPoint_ = 0, wholeBare_ = 0;  // X and Y written without decimals
};

void Refuse(Reading& r, std::uint32_t line, const char* reason) {
  r.Refused = Refusal{line, reason};
  r.Strokes.clear();
  r.ExpectedModes.clear();
  r.Groups.clear();
}

}  // namespace

Reading Read(std::string_view text, const ReadOptions& options) {
  Reading r;
  r.Table = ScanLines(text);
  auto& lines = r.Table.Lines;
  const auto count = static_cast<std::uint32_t>(lines.size());

  // STEP 1: every line's words and meaning, and what the file does as a whole.
  FileFacts facts;
  MachineState state;
  std::string_view previousComment;
  bool wordsSeen = false;  // a program number may stand only before them
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string_view line = LineText(text, lines[i]);
    const Words words = ParseWords(line);
    lines[i].Form = words.Form;
    if (words.ProgramNumber && wordsSeen) {
      Refuse(r, i, messages::kOWord);
      return r;
    }
    wordsSeen = wordsSeen || words.ProgramNumber || words.Form == LineForm::Words;
    const LineMeaning meaning = Interpret(state, words);
    if (meaning.Refusal != nullptr) {
      Refuse(r, i, meaning.Refusal);
      return r;
    }
    if (meaning.Has(LineMeaning::kMovesXY) &&
        meaning.After.Modal.Distance == DistanceMode::Relative) {
      Refuse(r, i, messages::kRelativeXY);
      return r;
    }
    facts.Observe(state, words, meaning, line, previousComment);
    previousComment = words.Form == LineForm::Comment ? line : std::string_view{};
    state = meaning.After;
  }

  // STEP 2: the tool rule and the machine kind.
  if (options.Tool) {
    r.Rule = *options.Tool;
    // A servo named by the user in a file without servo commands, where M3
    // S.. sets the values (grbl servo pens), is moved by M3.
    if (r.Rule.ServoDownValue && facts.ServoCommands == 0 && !facts.M3Values.empty()) {
      r.Rule.ServoByM3 = true;
    }
    r.Machine = MachineForRule(r.Rule, facts, r.MachineReason);
  } else {
    ToolChoice choice = InferTool(facts);
    r.Rule = std::move(choice.Rule);
    r.Machine = choice.Machine;
    r.MachineReason = std::move(choice.MachineReason);
  }
  if (options.Machine) {
    r.Machine = *options.Machine;
    r.MachineReason = "named by the user";
  }

  // STEP 3: strokes, travel and groups, line by line again.
  r.Strokes.reserve(static_cast<std::size_t>(facts.XYRuns / 2 + 1));
  PreferLargePages(r.Strokes.data(), r.Strokes.capacity() * sizeof(Stroke));
  StrokeBuilder builder(r, r.Rule);
  StyleSeen style;
  state = MachineState{};
  for (std::uint32_t i = 0; i < count; ++i) {
    // A comment or blank line changes nothing and is no stroke's: the first
    // pass read it already.
    if (lines[i].Form == LineForm::Comment || lines[i].Form == LineForm::Blank) continue;
    const std::string_view line = LineText(text, lines[i]);
    const Words words = ParseWords(line);
    const LineMeaning meaning = Interpret(state, words);
    builder.Line(i, words, meaning, state);
    if (builder.Refused() != nullptr) {
      Refuse(r, builder.RefusedLine(), builder.Refused());
      return r;
    }
    style.Line(line, words, meaning, lines[i].Role == LineRole::Travel, meaning.After);
    state = meaning.After;
  }
  builder.Finish(state);
  if (builder.Refused() != nullptr) {
    Refuse(r, builder.RefusedLine(), builder.Refused());
    return r;
  }
  r.Style = style.Finish(r.Table);
  r.Units = r.Strokes.empty() ? state.Modal.Units : r.Expected(r.Strokes.front()).Units;
  return r;
}

}  // namespace vellicor::gcode
