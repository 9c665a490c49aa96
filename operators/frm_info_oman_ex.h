#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;

namespace grid {
class GridView;
}

// "Информация за лице извършващо дейност от регистъра": what the register knows
// about one operator and the documents issued to it, with their objects.
class TfrmInfoOmanExF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInfoOmanExF(int omanId, QWidget *parent = nullptr);

    // Reads the lines again; the window does so each time it is shown, so that it
    // never lists what another station has meanwhile deleted.
    void refresh();
    QList<QStringList> lines() const { return m_lines; }

    grid::GridView *lvInfo = nullptr;
    QPushButton *btnGridLines = nullptr;
    QPushButton *btnPrint = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnPrintClick();

    int m_omanId;
    QList<QStringList> m_lines;
};
