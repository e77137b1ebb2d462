/*
 * Appends program lines to the caller's string and replays each through the interpreter, so state_
 * matches the text put out so far. Copy takes input bytes with their own line end and Add takes a
 * styled line; both write first, then hand the words to Follow, which moves state_ on unless the
 * line is refused. A line put out without an end sets endOwed_, and the next Copy or Add pays that
 * debt before its own text.
 */
#include "gcode/write/WrittenProgram.h"

#include <string>

#include "core/Errors.h"
#include "gcode/read/Words.h"
#include "gcode/write/WriteErrors.h"
#include "gcode/write/WriteMessages.h"

namespace vellicor::gcode {

void WrittenProgram::Put(std::string_view bytes, LineEnd end) {
  // A style without a line end falls back to LF, because two commands must not run together on one
  // line.
  if (endOwed_) out_ += LineEndText(style_.End == LineEnd::None ? LineEnd::Lf : style_.End);
  out_ += bytes;
  out_ += LineEndText(end);
  endOwed_ = end == LineEnd::None;
}

LineMeaning WrittenProgram::Copy(std::string_view bytes, LineEnd end) {
  Put(bytes, end);
  return Follow(bytes);
}

LineMeaning WrittenProgram::Copy(std::string_view bytes, LineEnd end, const Words& words) {
  Put(bytes, end);
  return Follow(words);
}

LineMeaning WrittenProgram::Add(const StyledLine& line) {
  if (endOwed_) out_ += LineEndText(style_.End == LineEnd::None ? LineEnd::Lf : style_.End);
  endOwed_ = false;
  const std::string text = line.Text();
  out_ += text;
  const LineMeaning meaning = Follow(text.substr(0, text.find_first_of("\r\n")));
  // The refused line is already in out_ here, while state_ still stands before it.
  if (meaning.Refusal != nullptr) {
    throw EWritePlan(FormatMessage(messages::kWrittenLineNotFollowed,
                                   text.substr(0, text.find_first_of("\r\n"))));
  }
  return meaning;
}

LineMeaning WrittenProgram::Follow(std::string_view bytes) { return Follow(ParseWords(bytes)); }

LineMeaning WrittenProgram::Follow(const Words& words) {
  if (words.Problem != nullptr) {
    // Unreadable words leave the state as it was, and the caller learns of it through Refusal.
    LineMeaning nothing;
    nothing.After = state_;
    nothing.Refusal = words.Problem;
    return nothing;
  }
  // Every form, not only words: a "$H" or a firmware command leaves the
  // position unknown.
  LineMeaning meaning = Interpret(state_, words);
  if (meaning.Refusal == nullptr) state_ = meaning.After;
  LearnServo(words, meaning);
  return meaning;
}

void WrittenProgram::LearnServo(const Words& words, const LineMeaning& meaning) {
  if (!meaning.Has(LineMeaning::kSetsServo)) return;
  for (int k = 0; k < words.MCount; ++k) {
    if (words.M[k] == 2800 || words.M[k] == 3000) {
      // P is replaced along with the code, so a command without P forgets an earlier one.
      ServoCommand servo{words.M[k], std::nullopt};
      if (words.Has('P')) servo.P = words.Get('P');
      servo_ = servo;
    }
  }
}

bool WrittenProgram::LearnServoForm(const Words& words) {
  if (!words.Has('S')) return false;
  for (int k = 0; k < words.MCount; ++k) {
    if (words.M[k] == 2800 || words.M[k] == 3000) {
      ServoCommand servo{words.M[k], std::nullopt};
      if (words.Has('P')) servo.P = words.Get('P');
      servo_ = servo;
      return true;
    }
  }
  return false;
}

}  // namespace vellicor::gcode
