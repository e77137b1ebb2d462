#pragma once
// What the window remembers between runs (QSettings, the user's own place;
// tests point QSettings::setPath at a temporary folder first): the mode and
// the G-code mode's options, and the folder of the last file opened or saved.
// Read once at creation; each change is written at once, so a crash loses
// nothing. Values that do not read back as expected fall back to the defaults.

#include <QString>

struct RememberedChoices {
  bool gcodeMode = false;
  int machine = 0;           // index in the machine box (0: from the file)
  int reverse = 1;           // Qt::CheckState of the reverse box (1: the machine's default)
  bool improve = false;
  QString lastFolder;        // empty: none yet
};

RememberedChoices LoadChoices();
void SaveChoices(const RememberedChoices& choices);
