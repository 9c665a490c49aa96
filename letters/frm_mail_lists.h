#pragma once

#include "grid/grid_column.h"
#include "letter_store.h"
#include "ui/register_form.h"

class QAction;

// The skeleton of the three lists of letters: a toolbar that starts with "Изход" and
// ends with the delete, print and count commands, the grid numbered column by column,
// printing under the municipality's name, and the pop-up menu of copying and saving.
class MailListForm : public RegisterForm
{
    Q_OBJECT
public:
    void RefreshList() override;

    QAction *sbExit = nullptr;
    QAction *sbDelete = nullptr;
    QAction *sbPrint = nullptr;
    QAction *sbFooter = nullptr;

    // The grid's preview, shown unless a test replaces it.
    std::function<void()> showPrintPreview;

protected:
    MailListForm(const QString &windowTitle, const QString &printTitle, const QString &statement,
                 const grid::GridColumns &columns, QWidget *parent);
    // After the list's own commands: the delete (named as the list names it), print and count.
    void addCommonCommands(const QString &deleteCaption);
    // The letter of the current row; 0 when there is none.
    int currentLetter() const { return currentId(); }
    // Runs a change of the current letter and reads the list again; a failure shown,
    // the list left as it was.
    void changeLetter(const std::function<void(int)> &change);

    LetterStore m_store;

private:
    void sbDeleteClick();
    void sbPrintClick();

    QString m_printTitle;
    QString m_statement;
};

// "Подготвени уведомителни писма по заявления": letters not yet registered as outgoing.
class TfrmPreparedMailsF : public MailListForm
{
    Q_OBJECT
public:
    explicit TfrmPreparedMailsF(QWidget *parent = nullptr);
    QAction *sbRegister = nullptr;
};

// "Изпратени уведомителни писма по заявления": registered letters under control.
class TfrmSentMailsF : public MailListForm
{
    Q_OBJECT
public:
    explicit TfrmSentMailsF(QWidget *parent = nullptr);
    QAction *sbStop = nullptr;
    QAction *sbSigned = nullptr;

private:
    void sbSignedClick();
};

// "Спрени от контрол уведомителни писма по заявления".
class TfrmStopedMailsF : public MailListForm
{
    Q_OBJECT
public:
    explicit TfrmStopedMailsF(QWidget *parent = nullptr);
};
