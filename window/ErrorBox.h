#pragma once
// The texts of the box that shows a failure ending a command
// (MessageBoxes::ShowFailure): its caption and its text.

#include <string_view>

#include <QString>

// The application title: the executable's file name without its folder and
// without everything from its first ".", the first character as it is and
// every later one in lower case ("/usr/bin/Vellicor.Bin" gives "Vellicor").
QString ApplicationTitle(const QString& executablePath);

// A failure's message as the box shows it: with a "." appended when the
// message is not empty and the code of its last byte is above that of ".".
QString ErrorBoxText(std::string_view message);

// Engine text for display: file names are UTF-8, G-code is 8-bit text of no
// known code page, so bytes that are not valid UTF-8 are read as Latin-1.
QString DisplayText(std::string_view bytes);
