#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;

namespace grid {
class GridView;
}

// What the register knows about one object and the documents it takes part in.
class TfrmInfoObjExF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInfoObjExF(int mobjId, QWidget *parent = nullptr);

    // The lines of the list: parameter and value.
    QList<QStringList> lines() const { return m_lines; }

    grid::GridView *lvInfo = nullptr;
    QPushButton *btnGridLines = nullptr;
    QPushButton *btnPrint = nullptr;

private:
    void fill(int mobjId);
    void add(const QString &parameter, const QString &value);
    void btnPrintClick();

    QList<QStringList> m_lines;
};
