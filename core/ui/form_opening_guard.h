#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QApplication;
class QDialog;

// Keeps a form from opening when what it was made to show could not be read: a register
// or an editor whose reading failed while it was being made (the clerk was told why by
// `guarded`) stays closed, instead of opening empty or as a new record. No form does
// anything for it: it watches every dialog of the program from its making to its showing.
class FormOpeningGuard : public QObject
{
    Q_OBJECT
public:
    explicit FormOpeningGuard(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Called as a failure is shown to the clerk.
    static void failureShown();

private:
    struct Making
    {
        QPointer<QDialog> dialog;
        quint64 failuresBefore;
        int loopLevel;
    };
    void noteMaking(QObject *watched);
    // True when the dialog was refused.
    bool refuseUnread(QObject *watched);
    // Dialogs made for actions that have ended are no longer in the making.
    void forgetEndedActions();

    QHash<QObject *, Making> m_making;
};

// Installs the guard on the application (once, by each program's main).
void InstallFormOpeningGuard(QApplication &app);
