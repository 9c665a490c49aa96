/*
 * Shows the first-start window with its three ways to a database and turns the chosen one into
 * ConnectionSettings. Opening a file and connecting to a server are checked within the click, and
 * m_result is set and the window accepted if no problem comes back. A new database takes longer:
 * createNewDatabase keeps the settings in m_pending, locks the form and starts m_creation, whose
 * finished signal leads to creationFinished, where they become m_result. A failed check or
 * creation leaves the window open for another try.
 */
#include "frm_first_start.h"

#include "auth/server_login.h"
#include "connection_check.h"
#include "new_database.h"
#include "program/app_paths.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "util/messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The administrator's password is the key to every other account: too short a one is refused.
constexpr int kMinimumPasswordLength = 8;

QWidget *withButton(QLineEdit *field, QPushButton *button)
{
    // The layout makes box the parent of both widgets, and box gets its own parent when the caller
    // adds it to a form. The stretch of 1 gives spare width to the field.
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    row->addWidget(button);
    return box;
}

QPushButton *browseButton()
{
    auto *button = new QPushButton(QStringLiteral("..."));
    button->setFixedWidth(32);
    button->setToolTip(QStringLiteral("Избор на файл"));
    return button;
}

// Both letter cases are listed because file names are case-sensitive on some platforms.
const QString kDatabaseFilter = QStringLiteral("Файлове на база данни (*.fdb *.FDB *.gdb *.GDB);;Всички файлове (*)");

bool isServerAdministrator(const QString &user)
{
    return user.trimmed().compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0;
}

} // namespace

ServerDefaults ServerDefaults::fromInstallationSettings()
{
    // Without koventa.ini the defaults of ServerDefaults itself stand. Port and Database fall back
    // on the same defaults when the file lacks them, while Host and LoginPrefix come out empty. An
    // empty host makes the window propose a new local database.
    ServerDefaults d;
    const QString file = apppaths::findDataFile(QStringLiteral("koventa.ini"));
    if (file.isEmpty())
        return d;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Server"));
    d.host = ini.value(QStringLiteral("Host")).toString().trimmed();
    d.port = ini.value(QStringLiteral("Port"), d.port).toInt();
    d.database = ini.value(QStringLiteral("Database"), d.database).toString().trimmed();
    d.loginPrefix = ini.value(QStringLiteral("LoginPrefix")).toString().trimmed().toUpper();
    return d;
}

// Widgets are created without a parent and get one from the layouts; m_creation is a child of the
// window and is deleted with it.
TfrmFirstStartF::TfrmFirstStartF(const QString &newDatabasePath, const ServerDefaults &server, QWidget *parent)
    : QDialog(parent)
    , m_creation(new setup::DatabaseCreation(this))
{
    setWindowTitle(QStringLiteral("Ковента - първо стартиране"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Програмата още няма база данни на този компютър. С коя база данни ще работите?"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    rbNew = new QRadioButton(QStringLiteral("&Нова база данни на този компютър"));
    m_newBox = new QGroupBox;
    auto *newForm = new QFormLayout(m_newBox);
    edNewPath = new QLineEdit(newDatabasePath);
    btnNewPath = browseButton();
    newForm->addRow(QStringLiteral("Файл на базата данни"), withButton(edNewPath, btnNewPath));
    newForm->addRow(new QLabel(QStringLiteral("Първият потребител е администраторът ADMIN.")));
    cbGeneratePassword = new QCheckBox(QStringLiteral("&Генерирай паролата му (показва се само веднъж)"));
    newForm->addRow(cbGeneratePassword);
    edPassword = new QLineEdit;
    edPassword->setEchoMode(QLineEdit::Password);
    edPasswordAgain = new QLineEdit;
    edPasswordAgain->setEchoMode(QLineEdit::Password);
    newForm->addRow(QStringLiteral("Парола на администратора"), edPassword);
    newForm->addRow(QStringLiteral("Паролата още веднъж"), edPasswordAgain);
    cbStarterLists = new QCheckBox(QStringLiteral("Попълни &началните номенклатури: видове обекти, изисквани документи\n"
                                                  "и видове санкции (по-късно се допълват и променят)"));
    cbStarterLists->setChecked(true);
    newForm->addRow(cbStarterLists);

    rbServer = new QRadioButton(QStringLiteral("&Връзка със сървър на общината"));
    m_serverBox = new QGroupBox;
    auto *serverForm = new QFormLayout(m_serverBox);
    edHost = new QLineEdit(server.host);
    sePort = new QSpinBox;
    // The range must come first: a QSpinBox stops at 99 until told otherwise, and a port of 3050
    // would be cut to that.
    sePort->setRange(1, 65535);
    sePort->setValue(server.port);
    edServerPath = new QLineEdit(server.database);
    edLoginPrefix = new QLineEdit(server.loginPrefix);
    edLoginPrefix->setToolTip(QStringLiteral("Началото на имената в сървъра на тази база данни: настройката "
                                             "на сървъра го показва, и го пише в настройките на работните станции"));
    edUser = new QLineEdit;
    edServerPassword = new QLineEdit;
    edServerPassword->setEchoMode(QLineEdit::Password);
    serverForm->addRow(QStringLiteral("Сървър (име или адрес)"), edHost);
    serverForm->addRow(QStringLiteral("Порт"), sePort);
    serverForm->addRow(QStringLiteral("Път до базата данни на сървъра"), edServerPath);
    serverForm->addRow(QStringLiteral("Префикс на имената в сървъра"), edLoginPrefix);
    serverForm->addRow(new QLabel(QStringLiteral("Вашето име за системата и паролата, дадени от администратора "
                                                 "(за проверка на връзката; не се запазват):")));
    serverForm->addRow(QStringLiteral("Име за системата"), edUser);
    serverForm->addRow(QStringLiteral("Парола"), edServerPassword);

    rbExisting = new QRadioButton(QStringLiteral("&Отвори съществуваща база данни"));
    m_existingBox = new QGroupBox;
    auto *existingForm = new QFormLayout(m_existingBox);
    edExistingPath = new QLineEdit;
    btnExistingPath = browseButton();
    existingForm->addRow(QStringLiteral("Файл на базата данни"), withButton(edExistingPath, btnExistingPath));

    for (auto [choice, box] : {std::pair<QRadioButton *, QGroupBox *>{rbNew, m_newBox}, {rbServer, m_serverBox},
                               {rbExisting, m_existingBox}}) {
        // The radio buttons go into the window's own layout, beside the boxes and not in them,
        // because Qt makes such buttons exclude each other among the children of one parent.
        layout->addWidget(choice);
        layout->addWidget(box);
        // A change of choice sends toggled twice, from the button going off and from the one going
        // on. applyChoice reads the current state, so running it again does no harm.
        connect(choice, &QRadioButton::toggled, this, &TfrmFirstStartF::applyChoice);
    }

    progress = new QProgressBar;
    progress->setRange(0, 0); // the steps take seconds each; the bar shows that work goes on
    progress->hide();
    lblProgress = new QLabel;
    layout->addWidget(lblProgress);
    layout->addWidget(progress);
    layout->addLayout(OkExitRow(btnOK, btnExit, QStringLiteral("Продължи"), this));
    btnOK->setDefault(true);

    connect(cbGeneratePassword, &QCheckBox::toggled, this, &TfrmFirstStartF::applyChoice);
    connect(btnOK, &QPushButton::clicked, this, &TfrmFirstStartF::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmFirstStartF::reject);
    // The dialog opens in the folder of the path now in the field. When it is cancelled the name
    // is empty and the field keeps its text.
    connect(btnNewPath, &QPushButton::clicked, this, [this] {
        Interaction::FileRequest request{QStringLiteral("Нова база данни"), QFileInfo(edNewPath->text()).absolutePath(),
                                         kDatabaseFilter, QStringLiteral("fdb")};
        if (const QString file = Interaction::current().chooseSaveFile(this, request); !file.isEmpty())
            edNewPath->setText(file);
    });
    connect(btnExistingPath, &QPushButton::clicked, this, [this] {
        Interaction::FileRequest request{QStringLiteral("Съществуваща база данни"), QDir::homePath(), kDatabaseFilter,
                                         QStringLiteral("fdb")};
        if (const QString file = Interaction::current().chooseOpenFile(this, request); !file.isEmpty())
            edExistingPath->setText(file);
    });
    connect(m_creation, &setup::DatabaseCreation::progress, lblProgress, &QLabel::setText);
    connect(m_creation, &setup::DatabaseCreation::finished, this, &TfrmFirstStartF::creationFinished);

    // The municipality's IT person named its server: that is the usual choice.
    (server.host.isEmpty() ? rbNew : rbServer)->setChecked(true);
    applyChoice();
    // Keyboard first: the field to type in next.
    (server.host.isEmpty() ? edPassword : edUser)->setFocus();
}

TfrmFirstStartF::~TfrmFirstStartF() = default;

void TfrmFirstStartF::applyChoice()
{
    // Disabling a box disables what is in it, while the password fields also keep a flag of their
    // own. With cbGeneratePassword ticked they therefore stay off when the box is enabled again.
    m_newBox->setEnabled(rbNew->isChecked());
    m_serverBox->setEnabled(rbServer->isChecked());
    m_existingBox->setEnabled(rbExisting->isChecked());
    edPassword->setEnabled(!cbGeneratePassword->isChecked());
    edPasswordAgain->setEnabled(!cbGeneratePassword->isChecked());
}

void TfrmFirstStartF::setBusy(bool busy)
{
    // When the work is over this loop enables all three boxes, so applyChoice has to come after it
    // to switch off the two not chosen.
    for (QWidget *w : std::initializer_list<QWidget *>{rbNew, rbServer, rbExisting, m_newBox, m_serverBox, m_existingBox,
                                                       btnOK, btnExit})
        w->setEnabled(!busy);
    progress->setVisible(busy);
    if (!busy) {
        lblProgress->clear();
        applyChoice();
    }
}

// QDialog sends Esc and the window's close button here too, so this one test covers them along
// with btnExit.
void TfrmFirstStartF::reject()
{
    // A half-made database is not left behind: the window closes when the creation ends.
    if (m_creation->isRunning())
        return;
    QDialog::reject();
}

void TfrmFirstStartF::btnOKClick()
{
    if (rbNew->isChecked())
        createNewDatabase();
    else if (rbServer->isChecked())
        connectToServer();
    else
        openExisting();
}

void TfrmFirstStartF::createNewDatabase()
{
    const QString path = edNewPath->text().trimmed();
    const bool generate = cbGeneratePassword->isChecked();
    const QString password = edPassword->text();
    // A true condition is a fault, given with its message and field. The whole list is built
    // before passes runs, so a line cannot count on the ones before it: the test for an existing
    // file rules out an empty path itself. The path is trimmed but the password is not, so spaces
    // count in it; 7 characters are refused, 8 are enough.
    if (!passes({{path.isEmpty(), "Въведете файла на новата база данни", edNewPath},
                 {!path.isEmpty() && QFileInfo::exists(path),
                  QStringLiteral("Файлът %1 вече съществува. Изберете друго име или \"Отвори съществуваща база данни\".")
                      .arg(path),
                  edNewPath},
                 {!generate && password.size() < kMinimumPasswordLength,
                  QStringLiteral("Паролата на администратора трябва да е поне %1 знака").arg(kMinimumPasswordLength),
                  edPassword},
                 {!generate && password != edPasswordAgain->text(), "Двете пароли не съвпадат", edPasswordAgain}}))
        return;
    // mkpath makes missing parents as well and succeeds when the folder exists. It comes after the
    // checks, so a refused form leaves no new folder behind.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        ShowWarning(QStringLiteral("Не мога да създам папката %1").arg(QFileInfo(path).absolutePath()));
        edNewPath->setFocus();
        return;
    }
    setup::NewDatabase database;
    // Made absolute, so that the stored path does not depend on the folder the program is started
    // from.
    database.path = QFileInfo(path).absoluteFilePath();
    database.adminPassword = generate ? setup::generatedPassword() : password;
    database.starterLists = cbStarterLists->isChecked();
    // Empty means the password was typed by hand, and creationFinished then shows none.
    m_generated = generate ? database.adminPassword : QString();
    // Starts from fresh settings, so nothing of an earlier failed attempt carries over. Like
    // m_generated, they must be complete before start, since creationFinished reads them.
    m_pending = ConnectionSettings{};
    m_pending.DBPath = database.path;
    setBusy(true);
    m_creation->start(database);
}

void TfrmFirstStartF::creationFinished(const QString &error)
{
    setBusy(false);
    if (!error.isEmpty()) {
        m_generated.clear();
        ShowError(QStringLiteral("Базата данни не беше създадена.\n") + error);
        return;
    }
    // Comes before accept, which ends the window and with it the text in m_generated.
    if (!m_generated.isEmpty())
        ShowInfo(QStringLiteral("Базата данни е създадена. Влезте като ADMIN с паролата\n\n%1\n\n"
                                "Запишете я: показва се само сега и не може да бъде възстановена.")
                     .arg(m_generated));
    m_result = m_pending;
    accept();
}

void TfrmFirstStartF::connectToServer()
{
    const QString host = edHost->text().trimmed();
    const QString path = edServerPath->text().trimmed();
    // Put in upper case before it is checked, the same form fromInstallationSettings gives. An
    // empty prefix is allowed.
    const QString prefix = edLoginPrefix->text().trimmed().toUpper();
    const QString user = edUser->text().trimmed();
    if (!passes({{host.isEmpty(), "Въведете името или адреса на сървъра", edHost},
                 {path.isEmpty(), "Въведете пътя до базата данни на сървъра", edServerPath},
                 {!prefix.isEmpty() && !serverlogin::isValidPrefix(prefix),
                  "Префиксът на имената в сървъра съдържа само латински букви, цифри и „_“ и започва с буква",
                  edLoginPrefix},
                 {user.isEmpty(), "Въведете името си за системата", edUser},
                 {isServerAdministrator(user),
                  "Работните станции не влизат като администратор на сървъра (SYSDBA). Въведете собственото си име "
                  "за системата, дадено от администратора на програмата.",
                  edUser},
                 {edServerPassword->text().isEmpty(), "Въведете паролата си", edServerPassword}}))
        return;
    // The clerk's name and password are not put into these settings: they serve the check below,
    // and what gets stored holds neither.
    ConnectionSettings s;
    s.KindServer = 1;
    s.KindProtocol = 0;
    // 3050 is Firebird's standard port and can be left out; another goes behind a slash, so host
    // srv with port 3051 becomes srv/3051.
    s.SrvName = sePort->value() == 3050 ? host : QStringLiteral("%1/%2").arg(host).arg(sePort->value());
    s.DBPath = path;
    s.LoginPrefix = prefix;
    lblProgress->setText(QStringLiteral("Проверка на връзката..."));
    // setText only schedules a redraw, and the login check keeps the event loop waiting until it
    // returns. Without repaint the text would not appear in time.
    lblProgress->repaint();
    const QString problem = setup::clerkLoginProblem(s, user, edServerPassword->text());
    lblProgress->clear();
    if (!problem.isEmpty()) {
        ShowWarning(problem);
        edServerPassword->setFocus();
        return;
    }
    m_result = s;
    accept();
}

void TfrmFirstStartF::openExisting()
{
    const QString path = edExistingPath->text().trimmed();
    // isFile is false for a folder as well as for a missing file.
    if (!passes({{path.isEmpty(), "Изберете файла на базата данни", edExistingPath},
                 {!path.isEmpty() && !QFileInfo(path).isFile(), QStringLiteral("Няма файл %1").arg(path), edExistingPath}}))
        return;
    ConnectionSettings s;
    s.DBPath = QFileInfo(path).absoluteFilePath();
    // Tried before it becomes the result, so a database without the program's tables, or with a
    // newer schema, keeps the window open.
    if (const QString problem = setup::connectionProblem(s); !problem.isEmpty()) {
        ShowWarning(problem);
        edExistingPath->setFocus();
        return;
    }
    m_result = s;
    accept();
}
