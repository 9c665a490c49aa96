#pragma once

#include "number_analysis_store.h"

#include <QDialog>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QVBoxLayout;
namespace widgets {
class LookupCombo;
}

// What both windows of the number analysis share: the year, the kind, a progress bar
// and the result lines (which the clerk may also type into).
class NumberAnalysisDialog : public QDialog
{
    Q_OBJECT
public:
    QLabel *lblHint = nullptr;
    QSpinBox *edYear = nullptr;            // "Година"
    widgets::LookupCombo *DblK = nullptr;  // "Документ"
    QProgressBar *progressBar = nullptr;
    QTextEdit *reResult = nullptr;

    // The result lines as shown.
    QStringList resultLines() const;

protected:
    NumberAnalysisDialog(const QString &hint, QWidget *parent);

    // The chosen kind, or the information box when none is chosen.
    std::optional<int> chosenKind();
    void addLine(const QString &line);

    NumberAnalysisStore m_store;
    QVBoxLayout *m_layout = nullptr;
};

// "Анализ на пропуснати номера": the sequence numbers of a kind and year never used.
class TfrmListNPf : public NumberAnalysisDialog
{
    Q_OBJECT
public:
    explicit TfrmListNPf(QWidget *parent = nullptr);

    QPushButton *btnStart = nullptr; // "Старт"
    QPushButton *btnStop = nullptr;  // "Стоп"
    QPushButton *btnExit = nullptr;  // "Изход"

    bool isRunning() const { return m_running; }
    void btnStartClick();

protected:
    void done(int r) override;

private:
    void run(int kind);

    bool m_running = false;
    bool m_stopRequested = false;
    bool m_closeRequested = false;
};

// "Анализ на последно дадени номера": the largest sequence number and the document entered last.
class TfrmLastNPf : public NumberAnalysisDialog
{
    Q_OBJECT
public:
    explicit TfrmLastNPf(QWidget *parent = nullptr);

    QPushButton *btnTest = nullptr; // "Тест"
    QPushButton *btnExit = nullptr; // "Изход"

    void btnTestClick();
};
