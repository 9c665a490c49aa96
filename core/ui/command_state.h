#pragma once

#include <QString>

class QAction;
class QWidget;

// A command the clerk cannot use now is greyed and says why: its tooltip (shown over a
// greyed button too) and its status tip (the status bar, for a menu entry) carry the
// reason. Enabled again, it shows its own tip, the one it had before it was first greyed.
void enableCommand(QWidget *command, bool enabled, const QString &whyNot);
void enableCommand(QAction *command, bool enabled, const QString &whyNot);

// The reason a greyed command gives, empty while it is enabled.
QString whyCommandIsGreyed(const QObject *command);
