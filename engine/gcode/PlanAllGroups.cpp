#include "gcode/PlanAllGroups.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "gcode/order/Planner.h"
#include "gcode/order/StrokeOrder.h"
#include "gcode/read/GroupEndState.h"
#include "gcode/read/Interpreter.h"
#include "gcode/read/Words.h"

namespace vellicor::gcode {

namespace {

// Whether any of the lines [first, last) names X or Y: a move (or a new
// origin) that puts the machine somewhere the file fixes.
bool NamesXY(std::string_view text, const Reading& reading, std::uint32_t first,
             std::uint32_t last) {
  for (std::uint32_t i = first; i < last; ++i) {
    const Words w = ParseWords(LineText(text, reading.Table.Lines[i]));
    if (w.Has('X') || w.Has('Y')) return true;
  }
  return false;
}

// Where a line that stays in place sends the machine after group g's last
// stroke, naming both X and Y, before the next strokes (a closing "G00 X0.
// Y0." after the M5): that leg is the file's travel too, so the order aims
// there. Nothing where the position is lost or its frame changes first.
std::optional<PlanPoint> ExitAfter(std::string_view text, const Reading& reading,
                                   std::size_t g) {
  const Group& group = reading.Groups[g];
  const Stroke& last = reading.Strokes[group.FirstStroke + group.StrokeCount - 1];
  std::uint32_t end = static_cast<std::uint32_t>(reading.Table.Lines.size());
  for (std::size_t h = g + 1; h < reading.Groups.size(); ++h) {
    if (reading.Groups[h].StrokeCount == 0) continue;
    end = reading.Strokes[reading.Groups[h].FirstStroke].FirstLine;
    break;
  }
  MachineState state = StateAfterLastStroke(reading, group);
  for (std::uint32_t i = last.LastLine + 1; i < end; ++i) {
    const Words words = ParseWords(LineText(text, reading.Table.Lines[i]));
    if (words.Problem != nullptr) return std::nullopt;
    const LineMeaning meaning = Interpret(state, words);
    if (meaning.Refusal != nullptr || !meaning.After.HasXY()) return std::nullopt;
    switch (meaning.Barrier) {
      case BarrierKind::Offset: case BarrierKind::Homing: case BarrierKind::MachineCoords:
      case BarrierKind::Probe: case BarrierKind::Units: case BarrierKind::Jog:
      case BarrierKind::SystemCommand: case BarrierKind::UnknownCode:
        return std::nullopt;
      default: break;
    }
    // A move to both X and Y counts even where it stays put in the input:
    // after another last stroke it moves.
    const bool toBoth = meaning.Has(LineMeaning::kMoves) && meaning.Has(LineMeaning::kFullXY) &&
                        meaning.After.Modal.Distance != DistanceMode::Relative;
    if (toBoth) return PlanPoint{meaning.After.X, meaning.After.Y};
    if (meaning.Has(LineMeaning::kMovesXY)) return std::nullopt;
    state = meaning.After;
  }
  return std::nullopt;
}

// For each group, the earlier group with strokes it is linked to, if any.
std::vector<std::optional<std::size_t>> Links(std::string_view text, const Reading& reading,
                                              const std::vector<PlanGroup>& groups) {
  std::vector<std::optional<std::size_t>> links(groups.size());
  std::optional<std::size_t> previous;  // the last group with strokes so far
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].Strokes.empty()) continue;
    if (previous && groups[g].Start && !groups[*previous].Exit) {
      const Group& before = reading.Groups[*previous];
      const Stroke& last = reading.Strokes[before.FirstStroke + before.StrokeCount - 1];
      const std::uint32_t to = reading.Strokes[reading.Groups[g].FirstStroke].FirstLine;
      if (!NamesXY(text, reading, last.LastLine + 1, to)) links[g] = previous;
    }
    previous = g;
  }
  return links;
}

StrokeOrder OrderOf(const PlanResult& plan) { return StrokeOrder{plan.Order, plan.Reversed}; }

void KeepFileOrder(PlanResult& plan) {
  const StrokeOrder file = StrokeOrder::FileOrder(plan.Order.size());
  plan.Order = file.Order;
  plan.Reversed = file.Reversed;
  plan.TravelAfter = plan.TravelBefore;
  plan.KeptFileOrder = true;
}

using Chain = std::vector<std::optional<std::size_t>>;

// Every group planned in turn, each linked one from where the one before it
// now ends. The groups' Start and Exit are as given again on return.
std::vector<PlanResult> PlanInTurn(std::vector<PlanGroup>& groups, const Chain& links,
                                   const Chain& next, const PlanOptions& options) {
  std::vector<PlanResult> plans(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    PlanGroup& group = groups[g];
    const std::optional<PlanPoint> fileStart = group.Start;
    if (links[g]) {
      const PlanResult& before = plans[*links[g]];
      group.Start = ExitOf(groups[*links[g]].Strokes[before.Order.back()], before.Reversed.back());
    }
    // Aim at where the next group of the chain begins in the file.
    if (next[g]) group.Exit = groups[*next[g]].Strokes.front().Start;
    PlanResult plan = PlanGroupOrder(group, options);

    // The figures without the aim (the next group counts that leg), the
    // file's from where the file stands; the planner's own where neither
    // was changed.
    if (next[g]) {
      group.Exit.reset();
      plan.TravelAfter = TravelOf(group, OrderOf(plan));
    }
    if (links[g] || next[g]) {
      std::optional<PlanPoint> planStart = fileStart;
      std::swap(group.Start, planStart);
      plan.TravelBefore = TravelOf(group, StrokeOrder::FileOrder(group.Strokes.size()));
      std::swap(group.Start, planStart);
    }
    group.Start = fileStart;
    plans[g] = std::move(plan);
  }
  return plans;
}

Extended ChainTravel(const std::vector<PlanResult>& plans, const Chain& next, std::size_t first,
                     Extended PlanResult::*travel) {
  Extended sum = 0.0L;
  for (std::optional<std::size_t> g = first; g; g = next[*g]) sum += plans[*g].*travel;
  return sum;
}

}  // namespace

std::vector<PlanResult> PlanAllGroups(std::string_view text, const Reading& reading,
                                      std::vector<PlanGroup>& groups, const PlanOptions& options) {
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!groups[g].Strokes.empty() && !groups[g].Exit) groups[g].Exit = ExitAfter(text, reading, g);
  }
  const Chain links = Links(text, reading, groups);
  Chain next(groups.size());  // the group linked to it
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (links[g]) next[*links[g]] = g;
  }
  std::vector<PlanResult> plans = PlanInTurn(groups, links, next, options);

  // Improving one group of a chain moves where it ends, and so where the
  // next one begins: a chain may come out longer than the greedy orders
  // alone made it. Each chain keeps whichever travels less as a whole.
  std::vector<PlanResult> greedy;
  for (std::size_t first = 0; first < groups.size(); ++first) {
    if (options.Improve == 0 || links[first] || !next[first]) continue;
    if (greedy.empty()) {
      PlanOptions noImprovement = options;
      noImprovement.Improve = 0;
      greedy = PlanInTurn(groups, links, next, noImprovement);
    }
    const auto after = &PlanResult::TravelAfter;
    if (ChainTravel(greedy, next, first, after) < ChainTravel(plans, next, first, after)) {
      for (std::optional<std::size_t> g = first; g; g = next[*g]) plans[*g] = greedy[*g];
    }
  }

  // A chain that would not travel less as a whole keeps the file's order.
  for (std::size_t first = 0; first < groups.size(); ++first) {
    if (links[first] || !next[first]) continue;  // not the head of a chain
    if (ChainTravel(plans, next, first, &PlanResult::TravelAfter) <
        ChainTravel(plans, next, first, &PlanResult::TravelBefore)) {
      continue;
    }
    for (std::optional<std::size_t> g = first; g; g = next[*g]) KeepFileOrder(plans[*g]);
  }
  return plans;
}

}  // namespace vellicor::gcode
