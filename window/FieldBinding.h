#pragma once
// Binds an engine single-line field to the line edit that shows it. The
// field's 8-bit text is shown as Latin-1, so each byte is one character and
// comes back as the same byte. A field changes only through a command or
// through typing; typed text becomes the field's text before the next command.

#include <string>

#include "classic/LineField.h"

class QLineEdit;

class FieldBinding {
 public:
  // Shows the field's text at once.
  FieldBinding(vellicor::LineField& field, QLineEdit& edit);

  void TakeTypedText();
  void ShowField();

 private:
  vellicor::LineField& field_;
  QLineEdit& edit_;
  std::string shown_;
};
