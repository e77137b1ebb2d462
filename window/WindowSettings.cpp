/*
 * Loads and saves the window's choices in a per-user INI file; both functions must use the same
 * names and keys.
 */
#include "WindowSettings.h"

#include <QSettings>

RememberedChoices LoadChoices() {
  const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vellicor"),
                        QStringLiteral("vellicor"));
  RememberedChoices c;
  c.gcodeMode = store.value(QStringLiteral("mode")).toString() == QStringLiteral("gcode");
  // Non-numeric text reads as 0; the window checks the index against its box's count.
  c.machine = store.value(QStringLiteral("gcode/machine"), c.machine).toInt();
  c.reverse = store.value(QStringLiteral("gcode/reverse"), c.reverse).toInt();
  // The window casts this to Qt::CheckState, whose values are 0 to 2: a stored 7 becomes 1.
  if (c.reverse < 0 || c.reverse > 2) c.reverse = 1;
  c.improve = store.value(QStringLiteral("gcode/improve"), c.improve).toBool();
  c.lastFolder = store.value(QStringLiteral("lastFolder")).toString();
  return c;
}

void SaveChoices(const RememberedChoices& c) {
  // Destroying store on return writes out what is still pending.
  QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vellicor"),
                  QStringLiteral("vellicor"));
  store.setValue(QStringLiteral("mode"), c.gcodeMode ? QStringLiteral("gcode") : QStringLiteral("classic"));
  store.setValue(QStringLiteral("gcode/machine"), c.machine);
  store.setValue(QStringLiteral("gcode/reverse"), c.reverse);
  store.setValue(QStringLiteral("gcode/improve"), c.improve);
  store.setValue(QStringLiteral("lastFolder"), c.lastFolder);
}
