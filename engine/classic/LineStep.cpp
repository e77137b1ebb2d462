#include <algorithm>

#include "classic/Workspace.h"

namespace vellicor {

namespace {

// Only the start of a line decides its fate, and a very long line (a
// comment, a binary blob) must not make the step slow.
constexpr std::size_t kCompactionLimit = 1000;

bool IsPrintable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x21 && u <= 0x7E;
}

// Sets `key` to the character at `pos` of `line`, or empty past its end.
void SetKeyChar(std::string& key, const std::string& line, std::size_t pos) {
  if (pos >= line.size()) {
    key.clear();
  } else if (key.size() == 1) {
    key[0] = line[pos];
  } else {
    key.assign(1, line[pos]);
  }
}

}  // namespace

void Workspace::LineStep() {
  Edit1.SetText(RichEdit1.Line(0));

  // The compacted line: printable characters of the first 1000, up to a NUL.
  const std::string& raw = Edit1.Text();
  std::string& compact = Edit2.Rewrite();
  const std::size_t scanned = std::min(raw.size(), kCompactionLimit);
  compact.resize(scanned);
  const char* const in = raw.data();
  char* const out = compact.data();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < scanned && in[i] != '\0'; ++i) {
    // Every character is written, and kept only when printable.
    out[kept] = in[i];
    kept += IsPrintable(in[i]) ? 1 : 0;
  }
  compact.resize(kept);

  SetKeyChar(CmdChar, compact, 0);
  SetKeyChar(Digit1Char, compact, 1);
  SetKeyChar(Digit2Char, compact, 2);
  SetKeyChar(AxisChar, compact, 3);
  ZField.assign(Edit2.Chars5To10());

  if (CmdChar == "G") {
    DispatchG0();
  } else if (!RecordOpen()) {
    PassLine();
  } else {
    // A foreign line ends the group. It stays first in the input pane and
    // the next step, with no record open, passes it through.
    StoreRecordText();
    FlushRecords();
  }
}

void Workspace::DispatchG0() {
  if (Digit1Char == "0" && Digit2Char == "0") {
    HandleG00();
  } else if (Digit1Char == "0" && Digit2Char == "1") {
    HandleG01();
  } else if (RecordOpen()) {
    // Any other G line (an arc, a dwell, G1) belongs to the stroke it stands
    // in; passing it ahead would cut it away from its stroke.
    ++vez;
    TakeLine();
  } else {
    PassLine();
  }
}

void Workspace::PassLine() {
  memo4.Append(RichEdit1.Line(0));
  RichEdit1.DeleteLine(0);
}

}  // namespace vellicor
