#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "classic/Workspace.h"

namespace vellicor {

namespace {

// Only the start of a line decides its fate, and a very long line (a
// comment, a binary blob) must not make the step slow.
constexpr std::size_t kCompactionLimit = 1000;

// 1 for the characters the compacted line keeps (0x21 to 0x7E), else 0.
constexpr std::array<unsigned char, 256> MakeKept() {
  std::array<unsigned char, 256> kept{};
  for (int c = 0x21; c <= 0x7E; ++c) kept[c] = 1;
  return kept;
}
constexpr std::array<unsigned char, 256> kKept = MakeKept();

// Sets `key` to the character at `pos` of `line`, or empty past its end.
// The key strings keep their memory from line to line.
inline void SetKeyChar(std::string& key, std::string_view line, std::size_t pos) {
  if (pos >= line.size()) {
    key.clear();
  } else if (key.size() == 1) {
    key[0] = line[pos];
  } else {
    key.assign(1, line[pos]);
  }
}

inline bool IsKey(const std::string& key, char c) { return key.size() == 1 && key[0] == c; }

}  // namespace

void Workspace::LineStep() {
  const std::string_view line = RichEdit1.Line(0);
  Edit1.SetText(line);

  // The compacted line: printable characters of the first 1000, up to a NUL.
  const std::size_t limit = std::min(line.size(), kCompactionLimit);
  const char* const in = line.data();
  const void* nul = std::memchr(in, '\0', limit);
  const std::size_t scanned =
      nul == nullptr ? limit : static_cast<std::size_t>(static_cast<const char*>(nul) - in);
  std::string& compact = Edit2.Rewrite();
  compact.resize(scanned);
  char* const out = compact.data();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < scanned; ++i) {
    // Every character is written, and kept only when printable.
    out[kept] = in[i];
    kept += kKept[static_cast<unsigned char>(in[i])];
  }
  compact.resize(kept);

  SetKeyChar(CmdChar, compact, 0);
  SetKeyChar(Digit1Char, compact, 1);
  SetKeyChar(Digit2Char, compact, 2);
  SetKeyChar(AxisChar, compact, 3);
  ZField.assign(Edit2.Chars5To10());

  if (IsKey(CmdChar, 'G')) {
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
  if (IsKey(Digit1Char, '0') && IsKey(Digit2Char, '0')) {
    HandleG00();
  } else if (IsKey(Digit1Char, '0') && IsKey(Digit2Char, '1')) {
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
