#include "gcode/read/ToolChoice.h"

#include <string>

#include "gcode/read/DecimalText.h"
#include "gcode/read/Words.h"

namespace vellicor::gcode {

namespace {

constexpr const char* kMachineForms = "auto, pen, laser, plasma, mill or knife";
constexpr const char* kToolForms = "auto, z:VALUE, onoff, power:OFFVALUE, servo:DOWNVALUE or g0";

struct MachineName {
  const char* Name;
  MachineKind Kind;
};
constexpr MachineName kMachineNames[] = {
    {"pen", MachineKind::Pen},   {"laser", MachineKind::Laser}, {"plasma", MachineKind::Plasma},
    {"mill", MachineKind::Mill}, {"knife", MachineKind::Knife},
};

[[noreturn]] void Reject(std::string_view what, std::string_view text, const char* forms) {
  throw EToolOption(std::string("invalid ") + std::string(what) + " '" + std::string(text) +
                    "': expected " + forms);
}

std::string NumberText(Extended v) { return DecimalText(v, 6); }

}  // namespace

std::optional<MachineKind> ParseMachineOption(std::string_view text) {
  if (text == "auto") return std::nullopt;
  for (const MachineName& m : kMachineNames) {
    if (text == m.Name) return m.Kind;
  }
  Reject("machine", text, kMachineForms);
}

std::optional<ToolRule> ParseToolOption(std::string_view text) {
  if (text == "auto") return std::nullopt;
  ToolRule rule;
  rule.Reason = "named by the user";
  if (text == "onoff") {
    rule.SpindleOnOff = true;
    return rule;
  }
  if (text == "g0") {
    rule.RapidIsTravel = true;
    return rule;
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) Reject("tool rule", text, kToolForms);
  const std::string_view name = text.substr(0, colon);
  Extended value = 0.0L;
  const std::string_view number = text.substr(colon + 1);
  if (number.empty() || number.find_first_of(" \t") != std::string_view::npos ||
      !ParseGcodeNumber(number, value)) {
    Reject("tool rule", text, kToolForms);
  }
  if (name == "z") {
    rule.ZDownAtOrBelow = value;
  } else if (name == "power") {
    rule.PowerOffValue = value;
  } else if (name == "servo") {
    rule.ServoDownValue = value;
  } else {
    Reject("tool rule", text, kToolForms);
  }
  return rule;
}

std::string_view MachineKindName(MachineKind kind) {
  for (const MachineName& m : kMachineNames) {
    if (m.Kind == kind) return m.Name;
  }
  return "pen";
}

std::string ToolRuleText(const ToolRule& rule) {
  std::string text;
  auto add = [&](const std::string& part) {
    if (!text.empty()) text += " and ";
    text += part;
  };
  if (rule.ServoDownValue) {
    add("servo:" + NumberText(*rule.ServoDownValue) + (rule.ServoByM3 ? " (M3 S)" : ""));
  }
  if (rule.SpindleOnOff) add("onoff");
  if (rule.PowerOffValue) add("power:" + NumberText(*rule.PowerOffValue));
  if (rule.ZDownAtOrBelow) add("z:" + NumberText(*rule.ZDownAtOrBelow));
  if (rule.RapidIsTravel) add("g0");
  if (text.empty()) text = "none (every move draws)";
  return text;
}

}  // namespace vellicor::gcode
