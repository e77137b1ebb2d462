/*
 * Carries text both ways between field and line edit, with shown_ holding the field's text at the
 * last exchange so that ShowField can tell whether it has changed since.
 */
#include "FieldBinding.h"

#include <QLineEdit>

FieldBinding::FieldBinding(vellicor::LineField& field, QLineEdit& edit) : field_(field), edit_(edit) {
  edit_.setText(QString::fromLatin1(field_.Text().data(), static_cast<qsizetype>(field_.Text().size())));
  shown_ = field_.Text();
}

void FieldBinding::TakeTypedText() {
  // isModified() is set by typing only, and cleared by setText.
  if (!edit_.isModified()) return;
  // A typed character outside Latin-1 does not survive this conversion.
  const QByteArray bytes = edit_.text().toLatin1();
  field_.SetText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  shown_ = field_.Text();
  edit_.setModified(false);
}

void FieldBinding::ShowField() {
  // Skipping equal text spares the cursor and undo history, which setText resets.
  if (field_.Text() == shown_) return;
  edit_.setText(QString::fromLatin1(field_.Text().data(), static_cast<qsizetype>(field_.Text().size())));
  shown_ = field_.Text();
}
