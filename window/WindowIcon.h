#pragma once
// The program's icon, drawn rather than loaded, so the program needs no
// resource file. The drawing is made on a 32 x 32 grid and scaled: the
// installed icon files are rendered from the same drawing at build time
// (packaging/RenderIcon.cpp).

#include <QIcon>
#include <QImage>

// The icon at size x size pixels, on a transparent background.
QImage WindowIconImage(int size);

// The icon at the sizes a window manager asks for.
QIcon WindowIcon();
