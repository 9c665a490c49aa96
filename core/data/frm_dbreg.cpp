/*
 * Lets the user choose between a local database file and one on a server, editing a copy of the
 * connection settings. The constructor fills the fields from the settings passed in, then
 * applyServerKind() blanks or disables what a local file has no use for, and runs again at each
 * click on a radio button. btnOKClick() checks the fields in turn and writes m_result only after
 * the last check, so result() still gives the opening settings after a cancel.
 */
#include "frm_dbreg.h"

#include "auth/server_login.h"
#include "ui/interaction.h"
#include "util/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

bool emptyOrOneBlank(const QString &text)
{
    return text.isEmpty() || text == QLatin1String(" ");
}

} // namespace

TfrmDBRegF::TfrmDBRegF(const ConnectionSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_result(settings)
{
    setWindowTitle(QStringLiteral("Регистрация на база данни"));

    auto *group = new QGroupBox(QStringLiteral("Регистрация"));
    rbLocalServer = new QRadioButton(QStringLiteral("&Локална база данни"));
    rbRemoteServer = new QRadioButton(QStringLiteral("&Сървър на базата данни"));
    edtServerName = new QLineEdit;
    cbProtocol = new QComboBox;
    // The order is part of the stored data: KindProtocol holds the index in this list, so 0 is
    // TCP/IP, 1 NetBEUI and 2 SPX. Reordering the entries would change the meaning of saved
    // settings.
    cbProtocol->addItems({QStringLiteral("TCP/IP"), QStringLiteral("NetBEUI"), QStringLiteral("SPX")});
    edtDBFile = new QLineEdit;
    btnSelDBFile = new QPushButton(QStringLiteral("..."));
    btnSelDBFile->setToolTip(QStringLiteral("Избор на файла на базата данни"));
    btnSelDBFile->setFixedWidth(32);
    edtLoginPrefix = new QLineEdit(settings.LoginPrefix);
    edtLoginPrefix->setToolTip(QStringLiteral("Началото на имената в сървъра на тази база данни: настройката на сървъра "
                                              "го показва, и го пише в настройките на работните станции"));
    // These two fields are in no layout, so the dialog is given as parent to own them; hidden,
    // they only carry their values to btnOKClick().
    edtDbuname = new QLineEdit(settings.dbuname, this);
    edtDbupassw = new QLineEdit(settings.dbupassw, this);
    edtDbupassw->setEchoMode(QLineEdit::Password);
    edtDbuname->hide();
    edtDbupassw->hide();

    auto *servers = new QHBoxLayout;
    servers->addWidget(rbLocalServer);
    servers->addWidget(rbRemoteServer);
    servers->addStretch();

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(edtDBFile);
    fileRow->addWidget(btnSelDBFile);

    auto *form = new QFormLayout(group);
    form->addRow(servers);
    auto *serverLabel = new QLabel(QStringLiteral("Име на с&ървъра:"));
    serverLabel->setBuddy(edtServerName);
    form->addRow(serverLabel, edtServerName);
    auto *protocolLabel = new QLabel(QStringLiteral("&Мрежов протокол:"));
    protocolLabel->setBuddy(cbProtocol);
    form->addRow(protocolLabel, cbProtocol);
    form->addRow(new QLabel(QStringLiteral("Път до файла на базата данни (на сървъра: пътят там)")));
    form->addRow(fileRow);
    form->addRow(QStringLiteral("Префикс на имената в сървъра"), edtLoginPrefix);
    form->addRow(new QLabel(QStringLiteral("Всеки служител влиза със собственото си име и парола.")));

    btnOK = new QPushButton(QStringLiteral("Добре"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Изход"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // What the window shows when it opens.
    rbLocalServer->setChecked(settings.KindServer != 1);
    rbRemoteServer->setChecked(settings.KindServer == 1);
    edtServerName->setText(settings.SrvName);
    // An index outside 0 to 2 selects nothing: a stored 5 becomes -1, and with a server chosen
    // btnOKClick() then refuses until a protocol is picked.
    cbProtocol->setCurrentIndex(settings.KindProtocol >= 0 && settings.KindProtocol <= 2 ? settings.KindProtocol : -1);
    edtDBFile->setText(settings.DBPath);
    edtDBFile->setToolTip(settings.DBPath);
    // Needed here because setChecked() does not emit clicked(), which the connections below listen
    // for. For a local database it also clears the server name and protocol just filled in.
    applyServerKind();

    connect(rbLocalServer, &QRadioButton::clicked, this, &TfrmDBRegF::applyServerKind);
    connect(rbRemoteServer, &QRadioButton::clicked, this, &TfrmDBRegF::applyServerKind);
    connect(edtDBFile, &QLineEdit::textChanged, edtDBFile, &QLineEdit::setToolTip);
    connect(btnSelDBFile, &QPushButton::clicked, this, &TfrmDBRegF::btnSelDBFileClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmDBRegF::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(460, sizeHint().height());
}

void TfrmDBRegF::applyServerKind()
{
    const bool remote = rbRemoteServer->isChecked();
    // Going to local and back leaves these two empty, to be entered anew; the prefix is only
    // disabled and keeps its text.
    if (!remote) {
        edtServerName->clear();
        cbProtocol->setCurrentIndex(-1);
    }
    edtServerName->setEnabled(remote);
    cbProtocol->setEnabled(remote);
    edtLoginPrefix->setEnabled(remote);
}

void TfrmDBRegF::btnSelDBFileClick()
{
    Interaction::FileRequest request;
    request.title = QStringLiteral("Избор на база данни");
    request.filter = QStringLiteral("Файлове на база данни (*.fdb *.FDB *.gdb *.GDB);;Всички файлове (*)");
    request.defaultSuffix = QStringLiteral("fdb");
    // An empty answer leaves the path already entered as it was.
    const QString file = Interaction::current().chooseOpenFile(this, request);
    if (!file.isEmpty())
        edtDBFile->setText(file);
}

// The dialog stays open after a refusal because btnOKClick() returns right after this call, before
// it reaches accept().
bool TfrmDBRegF::refuse(const QString &text, QWidget *focus)
{
    ShowPlainMessage(text);
    focus->setFocus();
    return false;
}

void TfrmDBRegF::btnOKClick()
{
    const bool remote = rbRemoteServer->isChecked();
    if (remote && emptyOrOneBlank(edtServerName->text())) {
        refuse(QStringLiteral("Въведи име на сървъра за достъп да отдалечена база данни"), edtServerName);
        return;
    }
    // With no protocol selected, at index -1, currentText() is empty.
    if (remote && emptyOrOneBlank(cbProtocol->currentText())) {
        refuse(QStringLiteral("Избери подходящ протокол за достъп до сървъра! Най добре е да изберете TCP/IP"), cbProtocol);
        return;
    }
    if (emptyOrOneBlank(edtDBFile->text())) {
        refuse(QStringLiteral("Не сте въвели път до базата данни"), edtDBFile);
        return;
    }
    // Normalised before the check, so " ab_" is tested and stored as "AB_". An empty prefix is
    // allowed, and for a local database it is not checked since it is not stored.
    const QString prefix = edtLoginPrefix->text().trimmed().toUpper();
    if (remote && !prefix.isEmpty() && !serverlogin::isValidPrefix(prefix)) {
        refuse(QStringLiteral("Префиксът на имената в сървъра съдържа само латински букви, цифри и „_“ и започва с "
                              "буква"),
               edtLoginPrefix);
        return;
    }
    ShowWarning(QStringLiteral("Промените стават валидни след рестартиране на програмата"));

    // m_result began as a copy of the opening settings, so whatever is not assigned here keeps its
    // old value. A local choice is stored as kind 0, protocol -1, and an empty server name and
    // prefix.
    m_result.KindServer = remote ? 1 : 0;
    m_result.KindProtocol = remote ? qint16(cbProtocol->currentIndex()) : qint16(-1);
    m_result.SrvName = remote ? edtServerName->text() : QString();
    m_result.DBPath = edtDBFile->text();
    m_result.dbuname = edtDbuname->text().trimmed();
    m_result.dbupassw = edtDbupassw->text();
    m_result.LoginPrefix = remote ? prefix : QString();
    accept();
}
