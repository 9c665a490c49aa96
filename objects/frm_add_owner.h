#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class LookupCombo;
}

// The kind of a person with its identifiers, for the new-owner step and the
// kind chooser: kind list, identifier and (for a trader) BULSTAT.
class KindIdentifierForm : public QDialog
{
    Q_OBJECT
public:
    widgets::LookupCombo *cbKind = nullptr;
    QLabel *lblIdentifier = nullptr;
    QLineEdit *edIdentifier = nullptr;
    QLabel *lblBulstat = nullptr;
    QLineEdit *edBulstat = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

    int kind() const;

protected:
    KindIdentifierForm(const QString &title, const QString &okCaption, QWidget *parent);
    // The checks of the two forms, which differ only in the wording of two messages.
    bool checkIdentifiers(const char *badTaxNumber, const char *badBulstat);
};

// Chooses the kind of a person and its identifiers, for the operators register.
class TfrmChosenKindPersonF : public KindIdentifierForm
{
    Q_OBJECT
public:
    explicit TfrmChosenKindPersonF(QWidget *parent = nullptr);

private:
    void kindChanged();
    void btnOkClick();
};

// The first step of adding an owner: its kind and identifiers.
class TfrmAddNewOwnerF : public KindIdentifierForm
{
    Q_OBJECT
public:
    explicit TfrmAddNewOwnerF(int mobjId, QWidget *parent = nullptr);
    // The owner record the owner form saved; 0 when none was.
    int savedId() const { return m_savedId; }

private:
    void btnOkClick();
    int m_mobjId;
    int m_savedId = 0;
};
