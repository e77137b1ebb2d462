#pragma once
// Binds an engine pane to the editor that shows it. The engine's pane is the
// truth; the editor shows it, and what the user types into the editor
// between two commands becomes the pane's text before the next one.
//
// Text the user did not touch never travels back from the editor, and the
// editor follows the pane at the cost of what changed: a step that drops the
// first input line and appends an output line copies one line, however long
// the file.

#include <cstddef>
#include <cstdint>

#include "classic/Pane.h"

class PaneEditor;

class PaneBinding {
 public:
  // Shows the pane's text at once.
  PaneBinding(vellicor::Pane& pane, PaneEditor& editor);

  // If the user changed the editor's text since it was last shown, that text
  // becomes the pane's text, byte for byte.
  void TakeTypedText();

  // Brings the editor up to the pane's text: what was dropped at the front
  // is dropped, what was appended is appended, and a pane changed in any
  // other way is shown anew.
  void ShowPane();

 private:
  void Remember();

  vellicor::Pane& pane_;
  PaneEditor& editor_;
  std::uint64_t shownStamp_ = 0;
  std::uint64_t shownDropped_ = 0;
  std::size_t shownSize_ = 0;
};
