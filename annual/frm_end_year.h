#pragma once

#include "annual.h"
#include "closing_store.h"
#include "ui/register_form.h"

#include <QDialog>

#include <functional>

// Forward declarations are enough because the header uses these classes through pointers; a source
// file that calls their methods has to include the real headers itself.
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace widgets {
class DateLineEdit;
class NumberEdit;
}

// "Настройки на параметри за издавани документи": the numbering of every kind of issued document.
class TfrmMakeNewYearF : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmMakeNewYearF(QWidget *parent = nullptr);
    void RefreshList() override;

    QLabel *lblPrefix = nullptr;
    QLabel *lblLen = nullptr;
    QLabel *lblFill = nullptr;
    QCheckBox *chFormatting = nullptr;
    QLabel *lblResult = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbExit = nullptr;

private:
    void gridRowChanged();
    void sbEditClick();
};

// "Инициализация": the numbering of one kind of document.
class TfrmNewYearEdf : public QDialog
{
    Q_OBJECT
public:
    TfrmNewYearEdf(int kindId, QWidget *parent = nullptr);

    QLineEdit *edName = nullptr;
    QComboBox *cbContinuous = nullptr;
    QLineEdit *edNum = nullptr;
    QComboBox *cbFormatting = nullptr;
    QGroupBox *gbFormat = nullptr;
    QLineEdit *edPrefix = nullptr;
    QSpinBox *edLen = nullptr;
    QLineEdit *edFill = nullptr;
    QPushButton *btnTest = nullptr;
    QLabel *lblTest = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void applyFormatting();
    void btnTestClick();
    void btnSaveClick();
    // The kind as stored now into the fields; false when it is gone.
    bool showStored();

    // Held by value, as is the record, so closing_store.h must be included above: a forward
    // declaration would not give the compiler their size.
    ClosingStore m_store;
    KindNumberingRecord m_kind;
};

// "Настройки по видове документи за нови годишни такси": the default fees of a new year.
class TfrmEndYCfgY : public RegisterForm
{
    Q_OBJECT
public:
    TfrmEndYCfgY(int ny, QWidget *parent = nullptr);
    void RefreshList() override;

    QAction *sbSettings = nullptr;
    QAction *sbExit = nullptr;

private:
    void sbSettingsClick();

    // RefreshList() takes no arguments, so a year it needs has to live in the form.
    int m_ny;
};

// "Настройка за нова годишна такса за документ": one kind's default fee of the new year.
class TfrmEdNewYF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEdNewYF(const FeeSettingRecord &setting, QWidget *parent = nullptr);

    QLineEdit *edYear = nullptr;
    QLineEdit *edKind = nullptr;
    QComboBox *cbHasYtax = nullptr;
    widgets::NumberEdit *edTaxValue = nullptr;
    widgets::DateLineEdit *edPayableToDate = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void btnOkClick();
    void showSetting(const FeeSettingRecord &setting);
    // The setting as stored now into the fields; false when it is gone.
    bool showStored();

    ClosingStore m_store;
    // A copy, not a reference, so the dialog does not depend on how long the caller's record
    // lives.
    FeeSettingRecord m_setting;
};

// "Годишно приключване на регистрите".
class TfrmEndYF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEndYF(QWidget *parent = nullptr);

    // The backup offered before the closing (the program's start installs the backup window).
    BackupRoutine backup;
    // Today, for the checks against the calendar.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    QPushButton *btnNumbering = nullptr;
    QSpinBox *edNIn = nullptr;
    QSpinBox *edNOut = nullptr;
    QPushButton *btnSettings = nullptr;
    QSpinBox *edYear = nullptr;
    QSpinBox *edNewYear = nullptr;
    QProgressBar *progress = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblBackup = nullptr; // what the backup offered before the closing made
    QPushButton *btnRun = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void loadStart();
    void btnSettingsClick();
    void btnRunClick();
    // The checks against the calendar and the closings made; false stops the closing.
    bool yearMayClose(int newYear);
    // The backup first when the administrator wants one; false stops the closing.
    bool backupFirst();
    bool runClosing(bool createDuties);

    ClosingStore m_store;
    ClosingStart m_start;
    QString m_backupFile;
};
