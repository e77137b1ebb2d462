#include "classic/Pane.h"

#include <atomic>
#include <cstring>

#include "core/LargePages.h"

namespace vellicor {

namespace {

std::size_t CountBreaks(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t p = FindLineBreak(text, 0); p != std::string_view::npos;
       p = FindLineBreak(text, p + 2)) {
    ++n;
  }
  return n;
}

}  // namespace

std::size_t FindLineBreak(std::string_view text, std::size_t pos) {
  const char* data = text.data();
  const std::size_t size = text.size();
  while (pos < size) {
    const void* cr = std::memchr(data + pos, '\r', size - pos);
    if (cr == nullptr) return std::string_view::npos;
    pos = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    if (pos + 1 < size && data[pos + 1] == '\n') return pos;
    ++pos;
  }
  return std::string_view::npos;
}

std::uint64_t Pane::NewStamp() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

bool Pane::EndsWithBreak() const {
  const std::string_view t = Text();
  return t.size() >= 2 && t[t.size() - 2] == '\r' && t.back() == '\n';
}

std::size_t Pane::LineCount() const {
  return breaks_ + ((!Empty() && !EndsWithBreak()) ? 1 : 0);
}

std::size_t Pane::LineStart(std::size_t i) const {
  // Line 0, taken for every line of a run, exists whenever there is text.
  if (i == 0) return Empty() ? std::string_view::npos : 0;
  if (i >= LineCount()) return std::string_view::npos;
  const std::string_view t = Text();
  std::size_t start = 0;
  for (std::size_t k = 0; k < i; ++k) start = FindLineBreak(t, start) + 2;
  return start;
}

std::size_t Pane::FirstBreak() const {
  FirstBreakMemo& memo = firstBreak_;
  if (memo.at != std::string_view::npos && memo.stamp == stamp_ && memo.dropped == droppedFront_) {
    return memo.at;
  }
  const std::size_t brk = FindLineBreak(Text(), 0);
  // A text without a line break may gain one at its end, so only a break
  // found is kept.
  if (brk != std::string_view::npos) {
    memo.at = brk;
    memo.stamp = stamp_;
    memo.dropped = droppedFront_;
  }
  return brk;
}

std::string_view Pane::Line(std::size_t i) const {
  if (i == 0) {
    const std::string_view t = Text();
    const std::size_t brk = FirstBreak();
    return t.substr(0, brk == std::string_view::npos ? t.size() : brk);
  }
  const std::size_t start = LineStart(i);
  if (start == std::string_view::npos) return {};
  const std::string_view t = Text();
  const std::size_t end = FindLineBreak(t, start);
  return t.substr(start, end == std::string_view::npos ? t.size() - start : end - start);
}

void Pane::Append(std::string_view s) {
  MakeRoom(s.size() + 2);
  if (!Empty() && !EndsWithBreak()) {
    buf_ += "\r\n";
    buf_ += s;
    breaks_ += 1 + CountBreaks(s);
    return;
  }
  buf_ += s;
  buf_ += "\r\n";
  breaks_ += CountBreaks(s) + 1;
}

void Pane::DeleteLine(std::size_t i) {
  const std::size_t start = LineStart(i);
  if (start == std::string_view::npos) return;
  const std::string_view t = Text();
  const std::size_t brk = start == 0 ? FirstBreak() : FindLineBreak(t, start);
  std::size_t end = t.size();
  if (brk != std::string_view::npos) {
    end = brk + 2;
    --breaks_;
  }
  if (start == 0) {
    head_ += end;
    droppedFront_ += end;
    if (head_ == buf_.size()) {
      std::string().swap(buf_);
      head_ = 0;
    }
  } else {
    buf_.erase(head_ + start, end - start);
    stamp_ = NewStamp();
  }
}

void Pane::MakeRoom(std::size_t more) {
  // The consumed front is dropped only when the text is about to outgrow its
  // buffer and the front outweighs the rest: the bytes moved then are fewer
  // than those deleted since, so appending and deleting from the top stay
  // linear, and a pane that is only consumed (the input) never moves its text.
  if (head_ > 0 && buf_.size() + more > buf_.capacity() && head_ >= buf_.size() - head_) {
    buf_.erase(0, head_);
    head_ = 0;
  }
}

void Pane::SetText(std::string text) {
  buf_ = std::move(text);
  head_ = 0;
  breaks_ = CountBreaks(buf_);
  stamp_ = NewStamp();
}

void Pane::Restart() {
  buf_.clear();
  head_ = 0;
  breaks_ = 0;
  stamp_ = NewStamp();
}

std::string Pane::TakeText() {
  std::string text = std::move(buf_);
  text.erase(0, head_);
  buf_.clear();
  head_ = 0;
  breaks_ = 0;
  stamp_ = NewStamp();
  return text;
}

void Pane::Reserve(std::size_t more) {
  const std::size_t before = buf_.capacity();
  buf_.reserve(buf_.size() + more);
  if (buf_.capacity() != before) PreferLargePages(buf_.data(), buf_.capacity());
}

namespace {

struct LineEnds {
  std::size_t breaks = 0;  // line breaks once loaded
  std::size_t grow = 0;    // lone LF and lone CR, a byte longer as CR LF
};

LineEnds CountLineEnds(std::string_view bytes) {
  LineEnds ends;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      ++ends.breaks;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        ++i;
      } else {
        ++ends.grow;
      }
    } else if (c == '\n') {
      ++ends.breaks;
      ++ends.grow;
    }
  }
  return ends;
}

// The same for a text without any CR: every LF is a lone one.
LineEnds CountLoneLfs(std::string_view bytes) {
  LineEnds ends;
  for (std::size_t p = bytes.find('\n'); p != std::string_view::npos; p = bytes.find('\n', p + 1)) {
    ++ends.breaks;
  }
  ends.grow = ends.breaks;
  return ends;
}

}  // namespace

void Pane::Load(std::string_view bytes) {
  // Sized exactly beforehand: a file is often most of the memory in use,
  // and a text that outgrows its buffer is copied into one twice as large.
  // Most files end their lines with LF alone: copied a line at a time.
  const bool lfOnly = std::memchr(bytes.data(), '\r', bytes.size()) == nullptr;
  const LineEnds ends = lfOnly ? CountLoneLfs(bytes) : CountLineEnds(bytes);
  std::string text;
  text.reserve(bytes.size() + ends.grow);
  PreferLargePages(text.data(), text.capacity());
  text.resize(bytes.size() + ends.grow);
  char* out = text.data();
  if (lfOnly) {
    std::size_t in = 0;
    while (in < bytes.size()) {
      const void* lf = std::memchr(bytes.data() + in, '\n', bytes.size() - in);
      const std::size_t end = lf == nullptr ? bytes.size()
                                            : static_cast<std::size_t>(
                                                  static_cast<const char*>(lf) - bytes.data());
      std::memcpy(out, bytes.data() + in, end - in);
      out += end - in;
      if (lf == nullptr) break;
      *out++ = '\r';
      *out++ = '\n';
      in = end + 1;
    }
  } else {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\r' || c == '\n') {
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        *out++ = '\r';
        *out++ = '\n';
      } else {
        *out++ = c;
      }
    }
  }
  buf_ = std::move(text);
  head_ = 0;
  breaks_ = ends.breaks;
  stamp_ = NewStamp();
}

void Pane::Load(std::string&& bytes) {
  // Most files end their lines with LF alone: counted and moved a line at a
  // time rather than a byte at a time.
  const bool lfOnly = bytes.find('\r') == std::string::npos;
  const LineEnds ends = lfOnly ? CountLoneLfs(bytes) : CountLineEnds(bytes);
  const std::size_t size = bytes.size();
  if (size + ends.grow > bytes.capacity()) {
    Load(std::string_view(bytes));
    return;
  }
  // From the back, so that every byte is read before the growing text
  // overwrites it. A CR LF pair is met at its LF; a CR met on its own is one.
  bytes.resize(size + ends.grow);
  char* const data = bytes.data();
  std::size_t in = size, out = size + ends.grow;
  while (lfOnly && in > 0 && out > in) {
    std::size_t lineStart = in;
    while (lineStart > 0 && data[lineStart - 1] != '\n') --lineStart;
    out -= in - lineStart;
    std::memmove(data + out, data + lineStart, in - lineStart);
    in = lineStart;
    if (in > 0) {
      --in;
      data[--out] = '\n';
      data[--out] = '\r';
    }
  }
  while (in > 0 && out > in) {
    const char c = data[--in];
    if (c == '\n' || c == '\r') {
      if (c == '\n' && in > 0 && data[in - 1] == '\r') --in;
      data[--out] = '\n';
      data[--out] = '\r';
    } else {
      data[--out] = c;
    }
  }
  buf_ = std::move(bytes);
  head_ = 0;
  breaks_ = ends.breaks;
  stamp_ = NewStamp();
}

}  // namespace vellicor
