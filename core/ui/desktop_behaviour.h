#pragma once

#include <QString>

#include <functional>

class QApplication;
class WindowPlaces;

// What every window of the programs does alike, without the forms doing anything: the
// mnemonics of its buttons (also from a Latin keyboard layout), F1 for the manual, its
// size and place kept per user and the keyboard back in the caller after a dialog.
// `placesFile` is the INI file of the places; `user` names whose places they are.
WindowPlaces *InstallDesktopBehaviour(QApplication &app, const QString &placesFile, std::function<QString()> user);
