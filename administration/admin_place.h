#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace fb {
class Database;
}
namespace widgets {
class LookupCombo;
}

// Where the administration is: the region and the settlement that new objects,
// owners and operators get by default (CFG.REGIONCODE, CFG.NASMECODE), and the
// municipality's name that the headings print (CFG.OWNER).
struct AdminPlace
{
    QString regionCode;
    QString nasmeCode;
    QString municipalityName;
};

class AdminPlaceStore
{
public:
    explicit AdminPlaceStore(fb::Database &db);

    // Whether the administration's settlement is set.
    bool isSet();
    // Stores the region and the settlement in one transaction; the municipality's
    // name becomes the administration's name only when it has none yet.
    void save(const AdminPlace &place);

    static QStringList statements();

private:
    fb::Database &m_db;
};

// The administration's region, municipality and settlement, chosen from the
// national classifier on the first start of a new database.
class TfrmAdminPlaceF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAdminPlaceF(QWidget *parent = nullptr);

    widgets::LookupCombo *cbRegion = nullptr;
    widgets::LookupCombo *cbObst = nullptr;
    widgets::LookupCombo *cbNasme = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnLater = nullptr;

private:
    void cbRegionChange();
    void cbObstChange();
    void btnOkClick();
};

// On a database whose administration has no settlement yet: an administrator
// (level 3) chooses it at once; anyone else is told to ask one. True when the
// settlement is set afterwards.
bool EnsureAdministrationPlace(QWidget *parent = nullptr);
