#pragma once

#include "data/connection_settings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The connection settings dialog.
class TfrmDBRegF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDBRegF(const ConnectionSettings &settings, QWidget *parent = nullptr);

    // The settings as confirmed with "Добре".
    ConnectionSettings result() const { return m_result; }

    QRadioButton *rbLocalServer;
    QRadioButton *rbRemoteServer;
    QLineEdit *edtServerName;
    QComboBox *cbProtocol;
    QLineEdit *edtDBFile;
    QPushButton *btnSelDBFile;
    // At a server: the beginning of the clerks' own server logins; every clerk logs in
    // with his own name and password, which the station never keeps.
    QLineEdit *edtLoginPrefix;
    // The user and password of the settings, carried through unchanged: neither a local
    // file (opened by its owner) nor a server (the clerk's own login) is given one here.
    QLineEdit *edtDbuname;
    QLineEdit *edtDbupassw;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void applyServerKind();
    void btnOKClick();
    void btnSelDBFileClick();
    bool refuse(const QString &text, QWidget *focus);

    // Changed by a successful OK alone, so after a cancel it still equals the input.
    ConnectionSettings m_result;
};
