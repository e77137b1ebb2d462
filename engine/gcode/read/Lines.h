#pragma once
// The first stage: a G-code text cut into lines, each keeping its exact
// bytes. Nothing is interpreted here.
//
// After ScanLines, the lines cover the text without gaps: the BOM (if any),
// then every line's bytes followed by its line end, in order; a text that
// ends with a line end has no empty line after it. ScanLines never fails
// (every byte sequence is some lines); a text of 1 TiB or more, of more
// than 2^32 - 1 lines or with a line longer than 2^32 - 1 bytes throws
// std::length_error.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vellicor::gcode {

enum class LineEnd : std::uint8_t { None, Lf, CrLf, Cr };

inline constexpr std::uint32_t LineEndLength(LineEnd e) {
  return e == LineEnd::None ? 0 : e == LineEnd::CrLf ? 2 : 1;
}
inline constexpr std::string_view LineEndText(LineEnd e) {
  return e == LineEnd::Lf ? "\n" : e == LineEnd::CrLf ? "\r\n" : e == LineEnd::Cr ? "\r" : "";
}

// What a line is made of, as far as the words stage saw.
enum class LineForm : std::uint8_t {
  Blank,    // nothing but blanks
  Comment,  // only comments (and blanks, an N number, a block delete)
  Words,    // at least one word other than N
  Percent,  // a '%' line: the tape marks at the start and end of a program
  Dollar,   // a grbl system command ("$H", "$J=...", "$$") or a firmware's named one
};

// What the reader made of a line: whether it stays in place, moves with a
// stroke, or is dropped and written anew.
enum class LineRole : std::uint8_t {
  Kept,     // stays where it is (set-up before the first stroke, lines after the last)
  Lead,     // a comment, blank or setting before a stroke's first own line; moves with it
  Travel,   // tool-up XY motion between strokes: dropped, the writer writes its own
  Stroke,   // one of a stroke's own lines: moved with it, byte for byte
  Barrier,  // ends a group; stays where it is
};

// 8 bytes a line: a file of ten million lines needs 80 MB here. The offset
// has 40 bits (files up to 1 TiB); a length of kLongLine or more is not kept,
// LineText finds that line's end again (the first CR or LF after it).
inline constexpr std::uint16_t kLongLine = 0xFFFF;

struct SourceLine {
  std::uint32_t OffsetLow = 0;
  std::uint16_t ShortLength = 0;  // bytes, the line end excluded; kLongLine: at least that many
  std::uint8_t OffsetHigh = 0;
  LineEnd End : 2 = LineEnd::None;
  LineForm Form : 3 = LineForm::Blank;
  LineRole Role : 3 = LineRole::Kept;

  // Of the first byte in the text (after the BOM for the first line).
  std::uint64_t Offset() const {
    return static_cast<std::uint64_t>(OffsetHigh) << 32 | OffsetLow;
  }
};
static_assert(sizeof(SourceLine) == 8);

struct LineTable {
  bool Bom = false;  // the text starts with the UTF-8 byte order mark EF BB BF
  std::vector<SourceLine> Lines;
};

LineTable ScanLines(std::string_view text);

// The bytes of a line, its line end excluded.
inline std::string_view LineText(std::string_view text, const SourceLine& line) {
  const std::string_view rest = text.substr(static_cast<std::size_t>(line.Offset()));
  if (line.ShortLength != kLongLine) return rest.substr(0, line.ShortLength);
  return rest.substr(0, rest.find_first_of("\r\n"));
}

}  // namespace vellicor::gcode
