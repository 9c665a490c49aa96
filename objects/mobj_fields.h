#pragma once

#include "object_store.h"
#include "widgets/number_edit.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace fb {
class Database;
}
namespace widgets {
class LookupCombo;
}

// The fields of an object that both object forms edit, with their lookups.
class MobjFields : public QWidget
{
    Q_OBJECT
public:
    explicit MobjFields(QWidget *parent = nullptr);

    // Fills the kinds, streets and the own municipality's settlements.
    void loadLookups(fb::Database &db);
    void reloadKinds(fb::Database &db);
    void reloadStreets(fb::Database &db);
    // The region list holds the one region of that code.
    void loadRegion(fb::Database &db, const QString &regionCode);
    void setUpperCaseName(bool upper);

    // The fields from a record (the extra data stays in the data module).
    void setRecord(const MobjRecord &m);
    // The record as typed; texts are not trimmed.
    MobjRecord record() const;

    widgets::LookupCombo *cbVid = nullptr;
    QPushButton *btnVid = nullptr;
    QLineEdit *edName = nullptr;
    widgets::LookupCombo *cbRegion = nullptr;
    widgets::LookupCombo *cbNasme = nullptr;
    QLabel *lblPrefix = nullptr;
    widgets::LookupCombo *cbStreet = nullptr;
    QPushButton *btnStreet = nullptr;
    QLineEdit *edAddrCommon = nullptr;
    QLineEdit *edAddrNum = nullptr;
    QLineEdit *edWorkAm = nullptr;
    QLineEdit *edWorkPm = nullptr;
    widgets::IntegerEdit *seRooms = nullptr;
    widgets::NumberEdit *seAreaCommon = nullptr;
    widgets::NumberEdit *seAreaSales = nullptr;
    widgets::NumberEdit *seAreaStore = nullptr;
    QComboBox *cbToilet = nullptr;
    QLineEdit *edActivityShort = nullptr;
    QPlainTextEdit *meActivity = nullptr;
    QLineEdit *edDirectorEgn = nullptr;
    QLineEdit *edDirectorName = nullptr;
    QPushButton *btnExt = nullptr;

private:
    int m_id = 0;
};

// The first failed check of the four required choices, with its message; true when all are made.
bool CheckMobjChoices(MobjFields *fields);
