/*
 * Keeps pane and editor in step by comparing the pane's stamp, dropped count and size with those
 * noted at the last exchange.
 */
#include "PaneBinding.h"

#include <string>

#include "PaneEditor.h"

PaneBinding::PaneBinding(vellicor::Pane& pane, PaneEditor& editor) : pane_(pane), editor_(editor) {
  editor_.ShowBytes(pane_.Text());
  Remember();
}

void PaneBinding::TakeTypedText() {
  if (!editor_.TypedSinceShown()) return;
  pane_.SetText(std::string(editor_.Bytes()));
  editor_.MarkShown();
  // Otherwise ShowPane would compare with the pane as it was before the typing.
  Remember();
}

void PaneBinding::ShowPane() {
  const std::string_view text = pane_.Text();
  if (pane_.Stamp() != shownStamp_) {
    editor_.ShowBytes(text);
  } else {
    // Same stamp: the text lost `dropped` bytes at its front and gained
    // whatever lies past what was shown.
    const auto dropped = static_cast<std::size_t>(pane_.DroppedFront() - shownDropped_);
    editor_.DropFront(dropped);
    // With 100 bytes shown and 10 dropped, the tail starts at 90: a pane now 105 bytes long has 15
    // new ones.
    const std::string_view tail = text.substr(shownSize_ - dropped);
    if (!tail.empty()) {
      editor_.AppendBytes(tail);
      editor_.ScrollToEnd();
    }
  }
  Remember();
}

void PaneBinding::Remember() {
  shownStamp_ = pane_.Stamp();
  shownDropped_ = pane_.DroppedFront();
  shownSize_ = pane_.Text().size();
}
