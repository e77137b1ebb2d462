#pragma once
// The program's icon: 32 x 32 pixels, drawn rather than loaded, so the
// program needs no resource file.

#include <QIcon>

QIcon WindowIcon();
