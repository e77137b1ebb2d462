#include "gcode/read/Explanation.h"

#include "gcode/read/DecimalText.h"
#include "gcode/read/ToolChoice.h"

namespace vellicor::gcode {

namespace {

std::string UnitsName(UnitsCode units) {
  switch (units) {
    case UnitsCode::Millimetre: return "mm";
    case UnitsCode::Inch: return "inch";
    case UnitsCode::Unset: break;
  }
  return "not named";
}

std::string TextOf(const Reading& r, std::string_view text, std::uint32_t line) {
  return std::string(LineText(text, r.Table.Lines[line]));
}

}  // namespace

Explanation Explain(const Reading& r, std::string_view text) {
  Explanation e;
  e.Strokes = 0;
  if (r.Refused) {
    // Nothing was inferred from a file the mode cannot follow.
    e.Refused = ExplainedRefusal{r.Refused->Line + 1, TextOf(r, text, r.Refused->Line),
                                 r.Refused->Reason};
    return e;
  }
  e.Machine = std::string(MachineKindName(r.Machine));
  e.MachineReason = r.MachineReason;
  e.ToolRule = ToolRuleText(r.Rule);
  e.ToolReason = r.Rule.Reason;
  e.Units = UnitsName(r.Units);
  e.Strokes = r.Strokes.size();
  e.Travel = r.Travel;
  for (const Group& g : r.Groups) {
    ExplainedGroup eg;
    eg.FirstLine = g.FirstLine + 1;
    eg.LastLine = g.LastLine + 1;
    eg.Strokes = g.StrokeCount;
    if (g.Barrier) {
      eg.Barrier = ExplainedBarrier{g.Barrier->Line + 1, TextOf(r, text, g.Barrier->Line),
                                    std::string(BarrierKindName(g.Barrier->Kind))};
      e.Barriers.push_back(*eg.Barrier);
    }
    if (g.StrokeCount == 1 && r.Strokes[g.FirstStroke].Kept != KeptReason::Movable) {
      eg.Kept = std::string(KeptReasonText(r.Strokes[g.FirstStroke].Kept));
    }
    e.Groups.push_back(std::move(eg));
  }
  return e;
}

std::string RenderExplanation(const Explanation& e) {
  std::string out;
  if (e.Refused) {
    return "refused: line " + std::to_string(e.Refused->Line) + ": " + e.Refused->Text + ": " +
           e.Refused->Reason + "\n";
  }
  out += "machine: " + e.Machine + " (" + e.MachineReason + ")\n";
  out += "tool rule: " + e.ToolRule + " (" + e.ToolReason + ")\n";
  out += "units: " + e.Units + "\n";
  out += "strokes: " + std::to_string(e.Strokes) + " in " + std::to_string(e.Groups.size()) +
         (e.Groups.size() == 1 ? " group\n" : " groups\n");
  out += "travel (tool up, XY): " + DecimalText(e.Travel, 3) + "\n";
  for (std::size_t k = 0; k < e.Groups.size(); ++k) {
    const ExplainedGroup& g = e.Groups[k];
    out += "group " + std::to_string(k + 1) + ": lines " + std::to_string(g.FirstLine) + "-" +
           std::to_string(g.LastLine) + ", " + std::to_string(g.Strokes) +
           (g.Strokes == 1 ? " stroke" : " strokes");
    if (!g.Kept.empty()) out += ", kept in place: " + g.Kept;
    if (g.Barrier) {
      out += "; ends at line " + std::to_string(g.Barrier->Line) + " (" + g.Barrier->Kind +
             "): " + g.Barrier->Text;
    }
    out += "\n";
  }
  return out;
}

}  // namespace vellicor::gcode
