#include "FormLayout.h"

#include <QFont>
#include <QRect>
#include <QWidget>
#include <cmath>

#include "PaneEditor.h"

namespace {

struct Placement {
  const char* name;
  int left, top, width, height;
};

// In the order the window creates its controls.
constexpr Placement kDesign[] = {
    {"RichEdit1", 8, 39, 393, 682}, {"Button1", 8, 8, 75, 25},      {"Memo1", 89, 8, 911, 25},
    {"Button2", 407, 39, 194, 25},  {"Button3", 407, 70, 194, 25},  {"Label2", 417, 104, 113, 51},
    {"Edit1", 407, 192, 194, 21},   {"Edit2", 407, 205, 194, 21},   {"Edit3", 536, 118, 65, 21},
    {"Memo3", 407, 192, 194, 529},  {"Button4", 407, 161, 113, 25}, {"Button5", 526, 161, 75, 25},
    {"Memo4", 607, 39, 393, 682},
    // The mode choice and the Preview in the gaps of the column; the G-code
    // options where the Z-up caption and field are (that mode hides them).
    {"ModeBox", 536, 97, 65, 20},   {"PreviewButton", 536, 140, 65, 20},
    {"MachineBox", 407, 101, 125, 20}, {"ReverseBox", 407, 123, 125, 17},
    {"ImproveBox", 407, 141, 125, 17},
};
constexpr int kClientWidth = 1008;
constexpr int kClientHeight = 729;

int Scaled(int pixels, double dpi) {
  return static_cast<int>(std::lround(pixels * dpi / kDesignDpi));
}

}  // namespace

void LayOut(QWidget& form, double dpi) {
  for (const Placement& p : kDesign) {
    auto* control = form.findChild<QWidget*>(QString::fromLatin1(p.name), Qt::FindDirectChildrenOnly);
    if (control == nullptr) qFatal("LayOut: the window has no control %s", p.name);
    control->setGeometry(Scaled(p.left, dpi), Scaled(p.top, dpi), Scaled(p.width, dpi), Scaled(p.height, dpi));
  }
  form.resize(Scaled(kClientWidth, dpi), Scaled(kClientHeight, dpi));
}

QFont WindowFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  // Where Tahoma is missing, font matching falls back on the sans family.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

void ApplyWindowFont(QWidget& form) {
  const QFont font = WindowFont();
  form.setFont(font);
  for (PaneEditor* pane : form.findChildren<PaneEditor*>()) pane->SetPaneFont(font);
}
