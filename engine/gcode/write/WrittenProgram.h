#pragma once
// The program as the writer puts it out, line by line, and the state the
// machine is in after each line (the interpreter replays every line, copied or
// added), so what the writer adds next is decided from what the machine will
// really have done.
//
// Copy puts out a line of the input byte for byte with its own line end; a
// line without one (the file's last line, moved ahead of others) gets the
// file's line end as soon as another line follows it. Add puts out a line the
// writer made; one the interpreter cannot follow throws EWritePlan (a fault
// of the writer, never of the file).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gcode/read/Interpreter.h"
#include "gcode/read/Lines.h"
#include "gcode/read/MachineState.h"
#include "gcode/read/Reading.h"
#include "gcode/read/Words.h"
#include "gcode/write/StyledLine.h"

namespace vellicor::gcode {

// How the file commands its pen servo: the M code and its P word.
struct ServoCommand {
  std::uint16_t Code10 = 0;  // 2800 for M280, 3000 for M300
  std::optional<Extended> P;
};

class WrittenProgram {
 public:
  WrittenProgram(std::string& out, const WritingStyle& style) : out_(out), style_(style) {}

  LineMeaning Copy(std::string_view bytes, LineEnd end);
  // The same for a line whose words the caller has read already (a moved
  // stroke's own lines): they are not read again.
  LineMeaning Copy(std::string_view bytes, LineEnd end, const Words& words);
  LineMeaning Add(const StyledLine& line);
  StyledLine NewLine() const { return StyledLine(style_); }

  const MachineState& State() const { return state_; }
  const WritingStyle& Style() const { return style_; }
  // The servo command last put out, or else the one learnt from a line to
  // come (a moved stroke's pen-down), if any: how to command the servo.
  const std::optional<ServoCommand>& Servo() const { return servo_; }
  void LearnServo(const Words& words, const LineMeaning& meaning);
  // Takes the form of the servo command (M280 with its P, or M300) from a
  // line that gives one with an S; returns whether it did.
  bool LearnServoForm(const Words& words);

 private:
  LineMeaning Follow(std::string_view bytes);
  LineMeaning Follow(const Words& words);
  void Put(std::string_view bytes, LineEnd end);

  std::string& out_;
  const WritingStyle& style_;
  MachineState state_;
  std::optional<ServoCommand> servo_;
  bool endOwed_ = false;  // the last line put out has no line end yet
};

}  // namespace vellicor::gcode
