#pragma once

#include "data/connection_settings.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace setup {
class DatabaseCreation;
}

// What the municipality's server is, when /etc/koventa/koventa.ini names it ([Server]).
struct ServerDefaults
{
    QString host;
    int port = 3050;
    QString database = QStringLiteral("/var/lib/koventa/koventa.fdb");
    QString loginPrefix;
    static ServerDefaults fromInstallationSettings();
};

// The first start of an account that has no database yet: a new database on this
// computer, the municipality's server, or a database file that exists. What is chosen
// is tried before it is kept; the result is the connection settings to store.
class TfrmFirstStartF : public QDialog
{
    Q_OBJECT
public:
    TfrmFirstStartF(const QString &newDatabasePath, const ServerDefaults &server, QWidget *parent = nullptr);
    ~TfrmFirstStartF() override;

    // The settings after "Продължи" made or found a database.
    ConnectionSettings result() const { return m_result; }
    // The generated password of a new database's administrator; empty when it was chosen.
    QString generatedPassword() const { return m_generated; }

    QRadioButton *rbNew = nullptr;
    QRadioButton *rbServer = nullptr;
    QRadioButton *rbExisting = nullptr;

    QLineEdit *edNewPath = nullptr;
    QPushButton *btnNewPath = nullptr;
    QCheckBox *cbGeneratePassword = nullptr;
    QLineEdit *edPassword = nullptr;
    QLineEdit *edPasswordAgain = nullptr;
    QCheckBox *cbStarterLists = nullptr;

    QLineEdit *edHost = nullptr;
    QSpinBox *sePort = nullptr;
    QLineEdit *edServerPath = nullptr;
    QLineEdit *edLoginPrefix = nullptr;
    // The clerk's own login at the server: tried, never kept.
    QLineEdit *edUser = nullptr;
    QLineEdit *edServerPassword = nullptr;

    QLineEdit *edExistingPath = nullptr;
    QPushButton *btnExistingPath = nullptr;

    QProgressBar *progress = nullptr;
    QLabel *lblProgress = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void applyChoice();
    void btnOKClick();
    void createNewDatabase();
    void connectToServer();
    void openExisting();
    void creationFinished(const QString &error);
    void setBusy(bool busy);
    void reject() override;

    QGroupBox *m_newBox = nullptr;
    QGroupBox *m_serverBox = nullptr;
    QGroupBox *m_existingBox = nullptr;
    setup::DatabaseCreation *m_creation = nullptr;
    ConnectionSettings m_result;
    ConnectionSettings m_pending;
    QString m_generated;
};
