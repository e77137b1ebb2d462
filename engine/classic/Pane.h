#pragma once
// A pane: one text of 8-bit characters whose line break is CR LF.
//
// The lines are the pieces between line breaks; the empty piece after a final
// line break is not a line. A lone CR or a lone LF is an ordinary character of
// its line. The text is held exactly as built, never rebuilt from its lines.
//
// Costs: reading or deleting line 0 and appending cost time proportional to
// the line involved (amortised), so moving a whole file through a pane is
// linear in its size. Reading or deleting line i > 0 scans from the top.
// A pane whose lines have all been deleted from the top gives its memory back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellicor {

// Offset of the CR of the first CR LF at or after pos, or npos.
std::size_t FindLineBreak(std::string_view text, std::size_t pos);

class Pane {
 public:
  // Lines, not counting the empty piece after a final line break.
  std::size_t LineCount() const;
  bool Empty() const { return Text().empty(); }

  // Line i without its line break, whole at any length; the empty string
  // for i at or past the line count. Valid until the pane changes.
  std::string_view Line(std::size_t i) const;

  // Adds s and one CR LF. If the text does not end with a line break (only
  // after the user typed into the pane) adds CR LF and s instead.
  void Append(std::string_view s);

  // Removes line i and the line break after it. Nothing happens for i at or
  // past the line count, so a final line break is never deleted.
  void DeleteLine(std::size_t i);

  std::string_view Text() const { return std::string_view(buf_).substr(head_); }
  void SetText(std::string text);
  void Clear() { SetText({}); }
  // The same, but the pane keeps its memory: for a pane that is refilled
  // right away, as the record buffer is for every stroke.
  void Restart();

  // The text, handed over without a copy; the pane is left empty.
  std::string TakeText();

  // Room for this many more bytes, so that appending up to them moves no
  // text. Room never written to costs address space only.
  void Reserve(std::size_t more);

  // Takes a file's bytes as the text; every CR LF, lone LF and lone CR
  // becomes one CR LF line break. Every other byte is kept as it is.
  void Load(std::string_view bytes);
  void Load(const char* bytes) { Load(std::string_view(bytes)); }
  // The same without a copy: the bytes' own buffer becomes the text, when it
  // has room for the line breaks that grow (ReadFileBytes leaves that room).
  void Load(std::string&& bytes);

  // For a view that follows the pane at the cost of each change rather than
  // of the whole text. Stamp() changes whenever the text is replaced or
  // changed anywhere but at its two ends, and no two texts share a stamp
  // unless one was copied from the other. While the stamp stays the same the
  // text has only lost bytes at its front (DroppedFront() counts them, as a
  // running total) and gained bytes at its end.
  std::uint64_t Stamp() const { return stamp_; }
  std::uint64_t DroppedFront() const { return droppedFront_; }

 private:
  bool EndsWithBreak() const;
  std::size_t LineStart(std::size_t i) const;  // offset in Text(), npos if none
  void MakeRoom(std::size_t more);
  std::size_t FirstBreak() const;  // FindLineBreak(Text(), 0), remembered

  // Where line 0 ends, found when it is read and used again when it is
  // deleted, as every line a run consumes is. Appending at the end cannot
  // move a break already found; any other change alters the stamp or the
  // bytes dropped from the front, which are kept beside it. A pane moved
  // from forgets it, since its emptied text keeps the stamp.
  struct FirstBreakMemo {
    std::size_t at = std::string_view::npos;
    std::uint64_t stamp = 0;
    std::uint64_t dropped = 0;

    FirstBreakMemo() = default;
    FirstBreakMemo(const FirstBreakMemo&) = default;
    FirstBreakMemo& operator=(const FirstBreakMemo&) = default;
    FirstBreakMemo(FirstBreakMemo&& other) noexcept : FirstBreakMemo(other) { other.Forget(); }
    FirstBreakMemo& operator=(FirstBreakMemo&& other) noexcept {
      *this = other;
      other.Forget();
      return *this;
    }
    void Forget() { at = std::string_view::npos; }
  };
  mutable FirstBreakMemo firstBreak_;

  std::string buf_;
  std::size_t head_ = 0;    // the text is buf_ from head_ on
  std::size_t breaks_ = 0;  // CR LF pairs in the text
  std::uint64_t stamp_ = NewStamp();
  std::uint64_t droppedFront_ = 0;

  static std::uint64_t NewStamp();
};

}  // namespace vellicor
