#include "gcode/check/CheckCodes.h"

#include <cstddef>

namespace vellicor::gcode::check {
namespace {

struct CodeRow {
  int Code;
  Role Kind;
};

constexpr CodeRow kGCodes[] = {
    {0, Role::Motion},                 // G0
    {10, Role::Motion},                // G1
    {20, Role::Motion},                // G2
    {30, Role::Motion},                // G3
    {40, Role::Dwell},                 // G4
    {100, Role::Offset},               // G10
    {170, Role::Plane},                // G17
    {180, Role::Plane},                // G18
    {190, Role::Plane},                // G19
    {200, Role::Barrier},              // G20
    {210, Role::Barrier},              // G21
    {280, Role::Home},                 // G28
    {281, Role::Home},                 // G28.1
    {300, Role::Home},                 // G30
    {301, Role::Home},                 // G30.1
    {382, Role::Home},                 // G38.2
    {383, Role::Home},                 // G38.3
    {384, Role::Home},                 // G38.4
    {385, Role::Home},                 // G38.5
    {400, Role::Barrier},              // G40
    {410, Role::Barrier},              // G41
    {411, Role::Barrier},              // G41.1
    {420, Role::Barrier},              // G42
    {421, Role::Barrier},              // G42.1
    {430, Role::ToolLength},           // G43
    {431, Role::Frame},                // G43.1
    {432, Role::Frame},                // G43.2
    {490, Role::ToolLength},           // G49
    {530, Role::Machine},              // G53
    {540, Role::Frame},                // G54
    {550, Role::Frame},                // G55
    {560, Role::Frame},                // G56
    {570, Role::Frame},                // G57
    {580, Role::Frame},                // G58
    {590, Role::Frame},                // G59
    {591, Role::Frame},                // G59.1
    {592, Role::Frame},                // G59.2
    {593, Role::Frame},                // G59.3
    {610, Role::Barrier},              // G61 (exact path)
    {611, Role::Barrier},              // G61.1
    {640, Role::Barrier},              // G64 (path blending)
    {800, Role::CancelCycle},          // G80
    {810, Role::Motion},               // G81
    {820, Role::Motion},               // G82
    {830, Role::Motion},               // G83
    {840, Role::Motion},               // G84
    {850, Role::Motion},               // G85
    {860, Role::Motion},               // G86
    {870, Role::Motion},               // G87
    {880, Role::Motion},               // G88
    {890, Role::Motion},               // G89
    {900, Role::Distance},             // G90
    {901, Role::ArcDistance},          // G90.1
    {910, Role::Distance},             // G91
    {911, Role::ArcDistance},          // G91.1
    {920, Role::SetPosition},          // G92
    {921, Role::Frame},                // G92.1
    {922, Role::Frame},                // G92.2
    {923, Role::Frame},                // G92.3
    {930, Role::FeedMode},             // G93
    {940, Role::FeedMode},             // G94
    {950, Role::FeedMode},             // G95
    {980, Role::RetractMode},          // G98
    {990, Role::RetractMode},          // G99
};

constexpr CodeRow kMCodes[] = {
    {0, Role::Stop},                   // M0
    {10, Role::Stop},                  // M1
    {20, Role::Stop},                  // M2
    {30, Role::Spindle},               // M3
    {40, Role::Spindle},               // M4
    {50, Role::Spindle},               // M5
    {60, Role::Stop},                  // M6
    {70, Role::Coolant},               // M7
    {80, Role::Coolant},               // M8
    {90, Role::Coolant},               // M9
    {300, Role::Stop},                 // M30
    {600, Role::Stop},                 // M60
    {1170, Role::Harmless},            // M117
    {1180, Role::Harmless},            // M118
    {2800, Role::Servo},               // M280
    {3000, Role::Servo},               // M300
    {4000, Role::Harmless},            // M400
};

template <std::size_t N>
Role RoleOf(const CodeRow (&table)[N], int code) {
  for (const auto& row : table) {
    if (row.Code == code) {
      return row.Kind;
    }
  }
  return Role::Unknown;
}

// The same table indexed by code, for the codes almost every line holds.
template <std::size_t N>
class RoleIndex {
 public:
  explicit RoleIndex(const CodeRow (&table)[N]) : table_(table) {
    for (int code = 0; code < kSize; ++code) {
      roles_[code] = RoleOf(table, code);
    }
  }
  Role operator()(int code) const {
    return code >= 0 && code < kSize ? roles_[code] : RoleOf(table_, code);
  }

 private:
  static constexpr int kSize = 4096;
  const CodeRow (&table_)[N];
  Role roles_[kSize];
};

}  // namespace

Role RoleOfG(int code) {
  static const RoleIndex index(kGCodes);
  return index(code);
}
Role RoleOfM(int code) {
  static const RoleIndex index(kMCodes);
  return index(code);
}

bool IsBarrier(Role role) {
  switch (role) {
    case Role::Distance:
    case Role::SetPosition:
    case Role::Home:
    case Role::Machine:
    case Role::Offset:
    case Role::Frame:
    case Role::ToolLength:
    case Role::Barrier:
    case Role::Stop:
    case Role::Unknown:
      return true;
    default:
      return false;
  }
}

}  // namespace vellicor::gcode::check
