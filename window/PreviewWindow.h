#pragma once
// The Preview: the toolpath before and after reordering, drawn as the SVG
// picture draws it (cuts dark, tool-up travel red before and blue after,
// stroke starts green), one order at a time in one view so that switching
// shows what moved. The wheel zooms about the cursor, dragging pans, "Fit"
// (or a double click) shows the whole drawing; the summary given by the
// caller (travel before, after, saved) stands above the drawing.
//
// A window of its own: the caller fills it through SetToolpaths and shows it.

#include <QPushButton>
#include <QString>
#include <QWidget>

#include "picture/Toolpath.h"

class PreviewCanvas;
class QLabel;

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWindow(QWidget* parent = nullptr);

  // Shows the order before, fitted to the window; the toolpaths are copied
  // into the window's own form, so the caller may drop them afterwards.
  void SetToolpaths(const vellicor::picture::Toolpath& before,
                    const vellicor::picture::Toolpath& after, const QString& summary);

  PreviewCanvas* Canvas() const { return canvas_; }
  QPushButton* BeforeButton() const { return before_; }
  QPushButton* AfterButton() const { return after_; }
  QPushButton* FitButton() const { return fit_; }

 private:
  PreviewCanvas* canvas_;
  QPushButton* before_;
  QPushButton* after_;
  QPushButton* fit_;
  QLabel* summary_;
  QLabel* detail_;  // shown when the drawing is too large for full detail
};
