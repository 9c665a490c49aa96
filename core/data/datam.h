#pragma once

#include "data/connection_settings.h"
#include "db/database.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// A firm found by its tax number or BULSTAT.
struct TFirma
{
    QString Name, Dnom, Bulstat, CourtReg, Region, Nasme, Addr, Phone, Fax, Fdelo;
    QString AddrJk, AddrNum, AddrBlok, AddrVh, AddrEt, AddrAp;
    qint16 Rvid = 0;
    qint16 Pkod = 0;
};

// A person found by EGN.
struct Tperson
{
    QString Name, Egn, Region, Nasme, Addr, Phone, Fax;
    QString AddrJk, AddrNum, AddrBlok, AddrVh, AddrEt, AddrAp;
    qint16 Pkod = 0;
};

// Extension data of the object being edited.
struct TObjExt
{
    QString SNum, SDate, SprObjNum, SprObjDate;
};

// One option of "Owners.ini": whether an item goes into the owners text.
struct TRegSetting
{
    QString Caption;
    QString Key;
    int Value = 0;
};

// The data module: the program's one connection and its transactions, the
// stored connection settings, the switches and defaults read at connection time,
// the number counters, the firm and person lookups and the owners text.
class TDatam : public QObject
{
    Q_OBJECT
public:
    explicit TDatam(const ConnectionSettingsStore &store = ConnectionSettingsStore(), QObject *parent = nullptr);
    ~TDatam() override;

    // The start-up sequence; false when the program must end.
    bool DataModuleCreate();

    // Declared before the transactions: the connection outlives them.
    fb::Database db;
    fb::Transaction Transaction;    // default: reads and the shared queries
    fb::Transaction trWrite;        // updates and deletes
    fb::Transaction InsTransaction; // inserts: read committed, no wait
    fb::Transaction trRead;         // read transaction of a few lists
    fb::Transaction trCounters;     // counters and lookups, committed at once

    QString ProgramDir;
    ConnectionSettings Settings;

    qint16 HasScannedDocs = 0;
    qint16 HasREqNeeded = 0;
    qint16 HasRemoteLocationUsed = 0;
    qint16 HasWeb = 0;
    qint16 HasInternalN_in = 0;

    QString DefaultRegionCode;
    QString DefaultNasmeCode;
    qint16 NamesInUpperCase = 0;

    TFirma FoundFirma;
    Tperson FoundPerson;
    TObjExt CurrentObjExt;
    QList<TRegSetting> OwnerOptions;

    void ReadConnectionSettings();
    void WriteConnectionSettings();
    // Opens the settings dialog on the stored values; true when confirmed.
    bool EditConnectionSettings(QWidget *parent = nullptr);
    bool ConnectDatabase();
    void ReadProps();
    void ReadCfgDefaults();

    int NewRequestUniq();
    QString NewIncomingNumber();
    int NextDocNumber(int kind);
    QString MunicipalityName();
    void LookupFirma(const QString &taxNumber, const QString &bulstat);
    void LookupPerson(const QString &egn);
    void ClearFirma() { FoundFirma = TFirma(); }
    void ClearPerson() { FoundPerson = Tperson(); }
    void ClearObjExt() { CurrentObjExt = TObjExt(); }

    void ReadOwnerOptions();
    QString ObjectOwnersText(int objectId);
    void CommitDefault();

    fb::ConnectionParams connectionParams() const;
    const ConnectionSettingsStore &settingsStore() const { return m_store; }

    // Where the owners options live: the user's copy if there is one, else the shipped one.
    static QString ownerOptionsFile();
    static QList<TRegSetting> defaultOwnerOptions();

    // Replaceable in tests: the connection settings dialog.
    std::function<bool(QWidget *parent, ConnectionSettings &settings)> editSettingsDialog;

signals:
    void connectionChanged();

private:
    template<typename Fn>
    auto onCounters(Fn &&fn);

    ConnectionSettingsStore m_store;
};

// The one data module of the program (set while it exists).
extern TDatam *Datam;
