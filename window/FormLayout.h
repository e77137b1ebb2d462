#pragma once
// The window's design: where each control sits, in pixels at 96 dots per
// inch, and the font they all use. Controls keep this geometry whatever the
// window's size; the window does not lay them out anew when resized.

class QFont;
class QWidget;

inline constexpr double kDesignDpi = 96.0;

// Places every control (found by its object name) at its designed position
// and size and gives the window its designed client size, all scaled by
// dpi / 96. The design is applied whole each time, so calling it again with
// another dpi does not scale twice.
void LayOut(QWidget& form, double dpi);

// Tahoma 8 pt where it is installed, otherwise the system's closest sans font.
QFont WindowFont();

// Gives the window and every pane the window font.
void ApplyWindowFont(QWidget& form);
