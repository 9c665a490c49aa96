/*
 * Closes one calendar year of the registers and opens the next. TfrmEndYF leads: it reads the
 * starting year and counters, checks the typed year, offers a backup and hands the store one
 * closing request. From it the clerk can first reach two lists, the numbering per kind of document
 * and the fee settings of the new year, whose rows are changed in dialogs of their own. The
 * setting rows are ensured before their list opens. The backup routine sits in one shared static
 * and is copied when TfrmEndYF is built, so it must be set before that.
 */
#include "frm_end_year.h"

#include "annual.h"
#include "auth/access.h"
#include "data/datam.h"
#include "frm_duty_dialogs.h"
#include "grid/grid_view.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "util/numbers_dates.h"
#include "widgets/date_line_edit.h"
#include "widgets/field_checks.h"
#include "widgets/number_edit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <optional>

namespace {

// A QSpinBox stops at 99 by default, which would cut a year such as 2025 down to 99; hence the
// explicit upper limit.
QSpinBox *UnboundedBox(QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(0, INT_MAX);
    return box;
}

// Without word wrap these long sentences would each stay on one line and stretch the dialog to
// their width.
QLabel *Wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// --- TfrmMakeNewYearF -----------------------------------------------------------

TfrmMakeNewYearF::TfrmMakeNewYearF(QWidget *parent)
    : RegisterForm(QStringLiteral("Настройки на параметри за издавани документи"), parent, QStringLiteral("ID"),
                   GridAt::Later)
{
    sbEdit = AddAction(m_bar, QStringLiteral("Промени"));
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    m_layout->addWidget(Wrapped(QStringLiteral("Тук се задават началните стойности на номерата на издаваните документи "
                                               "при първоначалната инсталация, а за видовете документи, чиято номерация "
                                               "започва отначало всяка календарна година, и в началото на всяка нова година."),
                                this));
    // The base class was told GridAt::Later, so the grid is added here, below the explanation;
    // added earlier, it would stand above the text.
    addGrid();
    // Only the display is translated. The cells keep 0 and 1, and gridRowChanged compares against
    // that 1.
    const QMap<QString, QString> yesNo{{QStringLiteral("0"), QStringLiteral("не")}, {QStringLiteral("1"), QStringLiteral("да")}};
    grid->setColumns({{.field = QStringLiteral("ID"), .title = QStringLiteral("Код"), .width = 45, .frozen = true},
                      {.field = QStringLiteral("NAME"), .title = QStringLiteral("Вид документ"), .width = 300, .frozen = true},
                      {.field = QStringLiteral("NUM"), .title = QStringLiteral("Последен номер"), .width = 110},
                      {.field = QStringLiteral("ISCONTINUOUS"), .title = QStringLiteral("Без прекъсване"), .width = 120,
                       .valueTexts = yesNo},
                      {.field = QStringLiteral("HASFORMATEDNUM"), .title = QStringLiteral("Форматиран"), .width = 90, .valueTexts = yesNo},
                      {.field = QStringLiteral("PREFIX"), .title = QStringLiteral("Префикс"), .width = 70},
                      {.field = QStringLiteral("LENOFNUM"), .title = QStringLiteral("Дължина"), .width = 70},
                      {.field = QStringLiteral("FILLCHAR"), .title = QStringLiteral("Запълващ знак"), .width = 110}});
    auto *panel = new QGroupBox(QStringLiteral("Формат на номера на документи"), this);
    auto *form = new QFormLayout(panel);
    lblPrefix = new QLabel(panel);
    lblLen = new QLabel(panel);
    lblFill = new QLabel(panel);
    chFormatting = new QCheckBox(QStringLiteral("Разрешено форматиране"), panel);
    // The box mirrors the current row and is not an input; changes are made in the dialog that
    // sbEditClick opens.
    chFormatting->setEnabled(false);
    lblResult = new QLabel(panel);
    form->addRow(QStringLiteral("Префикс:"), lblPrefix);
    form->addRow(QStringLiteral("Дължина на номер:"), lblLen);
    form->addRow(QStringLiteral("Запълващ символ:"), lblFill);
    form->addRow(chFormatting);
    form->addRow(QStringLiteral("Резултат:"), lblResult);
    m_layout->addWidget(panel);
    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmMakeNewYearF::gridRowChanged);
    connect(grid, &grid::GridView::rowActivated, this, &TfrmMakeNewYearF::sbEditClick);
    connect(sbEdit, &QAction::triggered, this, &TfrmMakeNewYearF::sbEditClick);
    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    // The list is loaded first, then the panel is filled by a direct call, so it is right whether
    // or not loading raised currentRowChanged.
    refreshGuarded();
    gridRowChanged();
}

// The statement has to deliver the field names used in setColumns and read again in
// gridRowChanged.
void TfrmMakeNewYearF::RefreshList()
{
    grid->open(Datam->db, ClosingStore::kindsListStatement());
}

// Rebuilds the panel from the cells of the current row. With no current row the values are null
// and turn into empty texts and zeros, so no separate case is needed.
void TfrmMakeNewYearF::gridRowChanged()
{
    const QString prefix = grid->currentValue(QStringLiteral("PREFIX")).toString().trimmed();
    const int len = grid->currentValue(QStringLiteral("LENOFNUM")).toInt();
    const QString fill = grid->currentValue(QStringLiteral("FILLCHAR")).toString().trimmed();
    const int num = grid->currentValue(QStringLiteral("NUM")).toInt();
    const bool formatted = grid->currentValue(QStringLiteral("HASFORMATEDNUM")).toInt() == 1;
    lblPrefix->setText(prefix);
    lblLen->setText(QString::number(len));
    lblFill->setText(fill);
    chFormatting->setChecked(formatted);
    // Without formatting the number is shown as it is, 37 as 37; the prefix, length and fill
    // character count only when the row has formatting switched on.
    lblResult->setText(formatted ? FormatDocNum(prefix, num, len, fill) : QString::number(num));
}

void TfrmMakeNewYearF::sbEditClick()
{
    // Kind 0 is a kind like the others: the key is checked for a row, not for a positive value.
    const QVariant key = grid->currentValue(QStringLiteral("ID"));
    if (key.isNull())
        return;
    const int id = key.toInt();
    EditKindNumbering(id);
    // The list is read again however the edit dialog ended. The row is looked up afterwards
    // because reopening the grid may move the current row; after a failed refresh there is nothing
    // new to search.
    if (refreshGuarded())
        grid->locate(id); // not relocate(): it leaves a key of 0 alone
    // The same row may now hold other values without the current row having changed, so the panel
    // is refilled directly instead of waiting for the signal.
    gridRowChanged();
}

// --- TfrmNewYearEdf -------------------------------------------------------------

TfrmNewYearEdf::TfrmNewYearEdf(int kindId, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Инициализация"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    edName = new QLineEdit(this);
    edName->setReadOnly(true);
    cbContinuous = new QComboBox(this);
    // The position of an item is the value stored: btnSaveClick writes currentIndex into
    // isContinuous, 0 for a fresh start each year and 1 for numbering that goes on. Reordering the
    // texts would change the meaning of saved records.
    cbContinuous->addItems({QStringLiteral("За всяка нова календарна година да започва номерацията от N:1"),
                            QStringLiteral("Номерацията на документите продължава без прекъсване")});
    edNum = new QLineEdit(this);
    cbFormatting = new QComboBox(this);
    // Here too the index is what is saved, as hasFormatedNum, and applyFormatting relies on 1
    // meaning that formatting is on.
    cbFormatting->addItems({QStringLiteral("Не желая форматиране на номерата на документи от този вид"),
                            QStringLiteral("Използвай форматиране на номерата на документи от този вид")});
    form->addRow(QStringLiteral("Вид документ"), edName);
    form->addRow(QStringLiteral("Желая номерата на документи от този вид да са"), cbContinuous);
    form->addRow(QStringLiteral("Пореден номер на документ от този вид"), edNum);
    form->addRow(cbFormatting);
    gbFormat = new QGroupBox(QStringLiteral("Форматиращи параметри за номера"), this);
    auto *panel = new QFormLayout(gbFormat);
    edPrefix = MaxLengthEdit(5, gbFormat);
    edLen = new QSpinBox(gbFormat);
    // applyFormatting clamps the stored length to the same 1 to 9, so a change of this range has
    // to be made there as well.
    edLen->setRange(1, 9);
    edLen->setSuffix(QStringLiteral(" символа"));
    edFill = MaxLengthEdit(1, gbFormat);
    edFill->setText(QStringLiteral("0"));
    btnTest = new QPushButton(QStringLiteral("Тест"), gbFormat);
    lblTest = new QLabel(gbFormat);
    panel->addRow(QStringLiteral("Префикс"), edPrefix);
    panel->addRow(QStringLiteral("Дължина на генериран N:"), edLen);
    panel->addRow(QStringLiteral("Запълващ символ"), edFill);
    panel->addRow(btnTest, lblTest);
    layout->addWidget(gbFormat);
    layout->addLayout(OkExitRow(btnSave, btnExit, QStringLiteral("Запис"), this));
    btnExit->setText(QStringLiteral("Изход"));

    // showStored loads by m_kind.id, so the id has to be in place before the call; the loaded
    // record then replaces the whole of m_kind.
    m_kind.id = kindId;
    guarded([&] { showStored(); });
    // showStored has already done this when the kind was found. After a failed load this call
    // still brings the format group into line with the combo box.
    applyFormatting();

    // Connected after loading, so choosing the stored entry does not trigger the slot while the
    // dialog is being built.
    connect(cbFormatting, &QComboBox::currentIndexChanged, this, &TfrmNewYearEdf::applyFormatting);
    connect(btnTest, &QPushButton::clicked, this, &TfrmNewYearEdf::btnTestClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmNewYearEdf::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces m_kind only when the record was found. m_kind is more than a display copy: it is the
// state the clerk started from, and btnSaveClick passes it to the store beside the new values.
bool TfrmNewYearEdf::showStored()
{
    KindNumberingRecord k;
    if (!m_store.loadKind(m_kind.id, k))
        return false;
    m_kind = k;
    edName->setText(m_kind.name);
    // A stored value other than 1 is shown as the first entry, here and for the formatting below.
    cbContinuous->setCurrentIndex(m_kind.isContinuous == 1 ? 1 : 0);
    edNum->setText(QString::number(m_kind.num));
    cbFormatting->setCurrentIndex(m_kind.hasFormatedNum == 1 ? 1 : 0);
    // Needed although the combo box has a slot connected: the signal comes only when the index
    // changes, so a reload with the same choice but another prefix would leave the old parameters
    // in the fields.
    applyFormatting();
    return true;
}

// Fills or empties the format fields to suit the choice. Switching formatting off leaves an empty
// prefix, length 6 and an empty fill character, and those are what a save then writes, since
// btnSaveClick reads the fields either way. Switching it on again brings back the values in
// m_kind, so anything typed before the switch is lost.
void TfrmNewYearEdf::applyFormatting()
{
    const bool formatted = cbFormatting->currentIndex() == 1;
    gbFormat->setVisible(formatted);
    if (formatted) {
        edPrefix->setText(m_kind.prefix);
        edFill->setText(m_kind.fillChar);
        // The stored length is held to what the box can show: 0 becomes 1 and 12 becomes 9.
        edLen->setValue(qBound(1, m_kind.lenOfNum, 9));
    } else {
        edPrefix->clear();
        edLen->setValue(6);
        edFill->clear();
    }
}

void TfrmNewYearEdf::btnTestClick()
{
    // The stored number, not the one being edited: the test shows the format.
    lblTest->setText(FormatDocNum(edPrefix->text(), m_kind.num, edLen->value(), edFill->text()));
}

void TfrmNewYearEdf::btnSaveClick()
{
    bool whole = false;
    // toInt reports failure through whole for empty text, for letters and for numbers too large
    // for an int. So 12a and 3000000000 are refused, 15 with spaces around it is read as 15, and 0
    // is allowed.
    const int num = edNum->text().trimmed().toInt(&whole);
    if (!passes({{!whole || num < 0, "Поредният номер на документ трябва да е цяло неотрицателно число", edNum}}))
        return;
    // Starting from a copy keeps the id and the other fields that are not edited here. m_kind
    // itself stays as it was read, because the save needs both the old and the new state.
    KindNumberingRecord r = m_kind;
    r.num = num;
    r.isContinuous = cbContinuous->currentIndex();
    r.hasFormatedNum = cbFormatting->currentIndex();
    r.prefix = edPrefix->text();
    r.lenOfNum = edLen->value();
    r.fillChar = edFill->text();
    // A number another station moved meanwhile is shown to the clerk to check, not a failure.
    std::optional<NumberMovedMeanwhile> moved;
    // The moved number is caught inside the lambda, so guardedSave treats the save as having run
    // through; moved tells afterwards that nothing was accepted.
    const auto save = [&] {
        try {
            m_store.saveNumbering(r, m_kind);
        } catch (const NumberMovedMeanwhile &refused) {
            moved = refused;
        }
    };
    if (!guardedSave(this, save, [&] { return showStored(); },
                     QStringLiteral("Промените не са записани.\nError in Update KindDoc\n")))
        return;
    if (moved) {
        ShowWarning(moved->message());
        // The number now stored becomes the new starting point. If the dialog opened at 41 and
        // another station has moved on to 43, the field shows 43 and the next click sends 43 as
        // the old number; without this line it would send 41 again and meet the same refusal.
        m_kind.num = moved->current;
        edNum->setText(QString::number(moved->current));
        edNum->setFocus();
        return;
    }
    accept();
}

// --- TfrmEndYCfgY ---------------------------------------------------------------

TfrmEndYCfgY::TfrmEndYCfgY(int ny, QWidget *parent)
    : RegisterForm(QStringLiteral("Настройки по видове документи за нови годишни такси"), parent, QStringLiteral("ID"),
                   GridAt::Later)
    , m_ny(ny)
{
    sbSettings = AddAction(m_bar, QStringLiteral("Настройка"));
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    m_layout->addWidget(Wrapped(QStringLiteral("Предвидена е обработка след Вашата настройка на документи които са "
                                               "действащи и които са без срок на валидност."),
                                this));
    addGrid();
    // The keys are the stored choices 0, 1 and 2. They have to agree with the order of the entries
    // in the combo box of TfrmEdNewYF, which saves its index as this value.
    const QMap<QString, QString> kinds{{QStringLiteral("0"), QStringLiteral("НЕ се дължи годишна такса")},
                                       {QStringLiteral("1"), QStringLiteral("ДА дължи се годишна такса")},
                                       {QStringLiteral("2"), QStringLiteral("Сумата като тази от миналата година")}};
    grid->setColumns({{.field = QStringLiteral("NAME"), .title = QStringLiteral("Вид документ"), .width = 280},
                      {.field = QStringLiteral("NY"), .title = QStringLiteral("Година"), .width = 60},
                      {.field = QStringLiteral("HASYTAX"), .title = QStringLiteral("Годишна такса"), .width = 220,
                       .valueTexts = kinds},
                      {.field = QStringLiteral("TAXVALUE"), .title = QStringLiteral("Размер"), .width = 80,
                       .format = QStringLiteral("##0.00")},
                      {.field = QStringLiteral("PAYABLETODATE"), .title = QStringLiteral("Платима до"), .width = 90,
                       .format = QStringLiteral("dd.MM.yyyy")}});
    connect(grid, &grid::GridView::rowActivated, this, &TfrmEndYCfgY::sbSettingsClick);
    connect(sbSettings, &QAction::triggered, this, &TfrmEndYCfgY::sbSettingsClick);
    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    // The first load has to wait for this constructor's body: m_ny is set only after the base
    // class has been built, and RefreshList binds it to the query.
    refreshGuarded();
}

// The year is bound as a parameter, so the list keeps to the year the window was opened for.
void TfrmEndYCfgY::RefreshList()
{
    grid->open(Datam->db, ClosingStore::feeListStatement(), {{QStringLiteral("ny"), m_ny}});
}

void TfrmEndYCfgY::sbSettingsClick()
{
    // An id of 0 or less counts as no row chosen. In the numbering list 0 is a real key, which is
    // why the two slots test differently.
    const int id = currentId();
    if (id <= 0)
        return;
    EditFeeSetting(id);
    // relocate() can serve here because the id is above 0; the numbering list has to use locate()
    // instead.
    relocate(id);
}

// --- TfrmEdNewYF ----------------------------------------------------------------

TfrmEdNewYF::TfrmEdNewYF(const FeeSettingRecord &setting, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
    , m_setting(setting)
{
    setWindowTitle(QStringLiteral("Настройка за нова годишна такса за документ"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    edYear = new QLineEdit(QString::number(setting.ny), this);
    // The year and the kind say which setting this is, so they are shown but cannot be edited; the
    // save takes them unchanged from m_setting.
    edYear->setReadOnly(true);
    edKind = new QLineEdit(setting.kindName, this);
    edKind->setReadOnly(true);
    cbHasYtax = new QComboBox(this);
    // The index of an entry is saved as hasYtax, so the order here must stay 0, 1, 2 as in the
    // texts of the settings list.
    cbHasYtax->addItems({QStringLiteral("НЕ се дължи годишна такса"), QStringLiteral("ДА дължи се годишна такса"),
                         QStringLiteral("Сумата като тази от миналата година")});
    edTaxValue = MoneyEdit(this);
    edTaxValue->setAccessibleName(QStringLiteral("Размер на г.такса"));
    edPayableToDate = new widgets::DateLineEdit(this);
    // Writes into the combo box, the sum and the date field, so it has to follow the creation of
    // all three.
    showSetting(setting);
    form->addRow(QStringLiteral("Нова година"), edYear);
    form->addRow(QStringLiteral("Вид документ"), edKind);
    form->addRow(QStringLiteral("Дължи ли се годишна такса"), cbHasYtax);
    form->addRow(QStringLiteral("Размер на г.такса"), edTaxValue);
    form->addRow(QStringLiteral("Платима до дата"), edPayableToDate);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnOk, &QPushButton::clicked, this, &TfrmEdNewYF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The one place that fills the input fields, for the record given to the constructor and for one
// read again by showStored. m_setting is replaced along with them, so the next save starts from
// the record on screen.
void TfrmEdNewYF::showSetting(const FeeSettingRecord &setting)
{
    m_setting = setting;
    // An unexpected stored value is brought into the three entries: -1 is shown as the first and 5
    // as the last.
    cbHasYtax->setCurrentIndex(qBound(0, setting.hasYtax, 2));
    edTaxValue->setText(FormatTypedNumber(LevaOf(setting.taxValueCents), 2));
    // No date set yet: 31 January of the year is offered.
    edPayableToDate->setDate(setting.payableToDate.isValid() ? setting.payableToDate : QDate(setting.ny, 1, 31));
}

// When the setting no longer exists, both m_setting and the fields stay as they are and the caller
// learns it from the false.
bool TfrmEdNewYF::showStored()
{
    FeeSettingRecord stored;
    if (!m_store.loadFeeSetting(m_setting.id, stored))
        return false;
    showSetting(stored);
    return true;
}

void TfrmEdNewYF::btnOkClick()
{
    if (!widgets::CheckTypedValues(this))
        return;
    // The date field can be left empty, which gives an invalid date, so its presence is checked
    // apart from the typed text.
    if (!passes({{!edPayableToDate->date().isValid(), "Въведете дата, до която е платима годишната такса",
                  edPayableToDate}}))
        return;
    // A copy of the record as last read carries the id and the fields not shown for editing;
    // m_setting stays unchanged if the save does not go through.
    FeeSettingRecord r = m_setting;
    r.hasYtax = cbHasYtax->currentIndex();
    r.taxValueCents = Cents(edTaxValue->value());
    r.payableToDate = edPayableToDate->date();
    if (!guardedSave(this, [&] { m_store.saveFeeSetting(r); }, [&] { return showStored(); },
                     QStringLiteral("Промените не са записани.\nError in Update DefYtax\n")))
        return;
    accept();
}

// --- TfrmEndYF ------------------------------------------------------------------

namespace {

// Holds the one backup routine of the program. A static inside the function is created at the
// first call, so setting it does not depend on the order in which global objects are built. The
// reference returned lets SetClosingBackup assign to it.
BackupRoutine &closingBackup()
{
    static BackupRoutine routine;
    return routine;
}

// The quotes in the pattern make the word between day and time literal text, so it is not read as
// a format letter.
QString dayAndTime(const QDateTime &t)
{
    return t.toString(QStringLiteral("dd.MM.yyyy 'в' HH:mm"));
}

} // namespace

// Reaches the dialogs built afterwards; one that is already open keeps the copy it took. With an
// empty routine backupFirst asks nothing and lets the closing go on.
void SetClosingBackup(BackupRoutine routine)
{
    closingBackup() = std::move(routine);
}

TfrmEndYF::TfrmEndYF(QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Годишно приключване на регистрите"));
    auto *layout = new QVBoxLayout(this);
    auto *warning = Wrapped(QStringLiteral("Задължително преди изпълнения на действия в този модул е задължително да "
                                           "сте направили надежден архив на базата данни! Действията в този модул са "
                                           "необратими!"),
                            this);
    warning->setStyleSheet(QStringLiteral("color: darkred; font-weight: bold"));
    layout->addWidget(warning);

    layout->addWidget(Wrapped(QStringLiteral("1.Желая да прегледам и при нужда да коригирам номерацията от началото на "
                                             "новата година на видовете поддържани документи"),
                              this));
    btnNumbering = new QPushButton(QStringLiteral("Номера на документи"), this);
    layout->addWidget(btnNumbering, 0, Qt::AlignLeft);

    layout->addWidget(Wrapped(QStringLiteral("2. От новата година желая номерата на деловодните документи поддържани от "
                                             "системата (Заявления, Молби, писма и др.) да имат следните начални "
                                             "стойности посочени по долу."),
                              this));
    auto *counters = new QFormLayout;
    edNIn = UnboundedBox(this);
    edNOut = UnboundedBox(this);
    counters->addRow(Wrapped(QStringLiteral("Текущ последен номер за входящи документи (променете го на нула за ново "
                                            "начално броене от новата година)"),
                             this),
                     edNIn);
    counters->addRow(Wrapped(QStringLiteral("Текущ последен номер за изходящи документи (променете го на нула за ново "
                                            "начално броене от новата година)"),
                             this),
                     edNOut);
    layout->addLayout(counters);

    layout->addWidget(Wrapped(QStringLiteral("3. Желая автоматично да се създадат записи за дължими годишни такси за "
                                             "Новата година след настройка направена от мен."),
                              this));
    btnSettings = new QPushButton(QStringLiteral("Настройка"), this);
    layout->addWidget(btnSettings, 0, Qt::AlignLeft);

    auto *years = new QFormLayout;
    edYear = UnboundedBox(this);
    // Shown for information. The closing works with m_start.year, and the field is filled from the
    // same value.
    edYear->setReadOnly(true);
    edNewYear = UnboundedBox(this);
    years->addRow(QStringLiteral("Текуща календарна година  настроена в продукта"), edYear);
    years->addRow(QStringLiteral("Нова Календарна година"), edNewYear);
    layout->addLayout(years);
    progress = new QProgressBar(this);
    progress->setRange(0, 100);
    progress->setValue(0);
    layout->addWidget(progress);
    lblStatus = new QLabel(this);
    layout->addWidget(lblStatus);
    lblBackup = new QLabel(this);
    lblBackup->setWordWrap(true);
    // Hidden until backupFirst has an outcome to report, so that no empty line shows before.
    lblBackup->setVisible(false);
    layout->addWidget(lblBackup);
    layout->addLayout(OkExitRow(btnRun, btnExit, QStringLiteral("Извърши годишното приключване"), this));
    btnExit->setText(QStringLiteral("Изход"));

    // The numbering is opened without regard to the typed year, while the fee settings below
    // belong to one year and therefore need a slot that reads it.
    connect(btnNumbering, &QPushButton::clicked, this, [] { ShowNumberingSettings(); });
    connect(btnSettings, &QPushButton::clicked, this, &TfrmEndYF::btnSettingsClick);
    connect(btnRun, &QPushButton::clicked, this, &TfrmEndYF::btnRunClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    backup = closingBackup();
    // Comes last because it writes into the year and counter boxes created above.
    loadStart();
}

// Sets m_start, the state the clerk sees, and the boxes from it. It runs again when another
// station has closed the year, which replaces a typed new year and typed counters by fresh
// proposals. If the read fails, m_start keeps what it held and the boxes show that.
void TfrmEndYF::loadStart()
{
    guarded([&] { m_start = m_store.start(); });
    edYear->setValue(m_start.year);
    // The next year is proposed: 2024 in the store gives 2025 here, and the clerk may change it.
    edNewYear->setValue(m_start.year + 1);
    edNIn->setValue(m_start.nIn);
    edNOut->setValue(m_start.nOut);
}

// The setting rows of the year must exist before the list can show them, so a failure to create
// them keeps the list closed. The year is read once, so both steps work on the same one.
void TfrmEndYF::btnSettingsClick()
{
    const int ny = edNewYear->value();
    if (!guarded([&] { m_store.ensureFeeSettings(ny); }, QStringLiteral("Error in Insert DefYtax\n")))
        return;
    ShowFeeSettings(ny);
}

// The steps run from cheap to final: the year is checked, the backup offered, the years confirmed
// and the marked kinds counted, and only then does runClosing write. Leaving at any step before
// that keeps the year and the counters as they were, though a backup may already have been made.
void TfrmEndYF::btnRunClick()
{
    if (!yearMayClose(edNewYear->value()) || !backupFirst())
        return;
    if (!Confirm(QStringLiteral("Потвърдете отново избора си! Промените са необратими!\r\nСтара календарна година "
                                "%1\r\nНова календарна година %2")
                     .arg(m_start.year)
                     .arg(edNewYear->value())))
        return;
    int marked = 0;
    if (!guarded([&] { marked = m_store.markedKinds(edNewYear->value()); }))
        return;
    // With no kind marked for the new year there are no fees to create. The closing runs without a
    // second question, and the clerk is told the reason afterwards, once it has succeeded.
    if (marked == 0) {
        if (!runClosing(false))
            return;
        ShowInfo(QStringLiteral("Не сте маркирали нито един вид документ за автоматично създаване на годишни такси за "
                                "новата година! С това годишното приключване завърши"));
        accept();
        return;
    }
    // The year, the counters and the sums go together: a No here writes nothing.
    if (!Confirm(QStringLiteral("Имате маркирани %1 вида документи за автоматично създаване на годишни такси за Новата "
                                "година! Потвърдете автоматичната актуализация")
                     .arg(marked)))
        return;
    if (!runClosing(true))
        return;
    ShowPlainMessage(QStringLiteral("Годишното приключване завърши!"));
    accept();
}

// Decides whether the typed year is acceptable, first by range and then by asking about an earlier
// closing. With 2024 current and today in December 2024, only 2025 passes; in January 2025 both
// 2025 and 2026 do. A false sends the clerk back to the dialog with nothing written.
bool TfrmEndYF::yearMayClose(int newYear)
{
    // The day is taken once, so the limit, the search for an earlier closing and the texts agree
    // even if midnight passes meanwhile.
    const QDate day = today();
    // The year only moves forward, and never past the coming calendar year: the new sums
    // would be dated in a year that has not begun.
    if (!passes({{newYear <= m_start.year, "Новата календарна година трябва да е след текущата", edNewYear},
                 {newYear > day.year() + 1,
                  QStringLiteral("Новата календарна година не може да е след %1 г.: днес е %2, а годишното "
                                 "приключване се прави в края на годината или в началото на новата.")
                      .arg(day.year() + 1)
                      .arg(day.toString(QStringLiteral("dd.MM.yyyy"))),
                  edNewYear}}))
        return false;
    std::optional<ClosingRecord> last;
    if (!guarded([&] { last = m_store.closingRepeated(m_start.year, day); }))
        return false;
    // An empty result means the store found no closing that this one would repeat, so no question
    // is needed.
    if (!last)
        return true;
    // A repeated closing is allowed after a warning. The first arg() fills %1 and %2 together, and
    // each later one takes the lowest number left, so their order has to follow the numbering in
    // the text.
    return Confirm(QStringLiteral("Внимание! Годишно приключване вече е извършено на %1 от %2: от %3 г. в %4 г. "
                                  "Днес е %5.\r\nВторо приключване в същата година премества отново годината в "
                                  "продукта и броячите. Желаете ли все пак да приключите %6 г. в %7 г.?")
                       .arg(dayAndTime(last->closedAt), last->closedBy.isEmpty() ? QStringLiteral("неизвестен потребител")
                                                                                 : last->closedBy)
                       .arg(last->fromYear)
                       .arg(last->toYear)
                       .arg(day.toString(QStringLiteral("dd.MM.yyyy")))
                       .arg(m_start.year)
                       .arg(newYear));
}

// Returns whether the closing may go on, not whether a backup exists. It is true when no routine
// is set or the clerk declines the offer; when a backup was wanted but not made, a second question
// decides.
bool TfrmEndYF::backupFirst()
{
    if (!backup || !Confirm(QStringLiteral("Преди годишното приключване направете архив на базата данни. Желаете ли "
                                           "да направите архив сега?")))
        return true;
    // An empty file name means that no backup was made. The name is kept in m_backupFile because
    // runClosing puts it into the closing request, and the label shows the outcome either way.
    m_backupFile = backup(this);
    lblBackup->setVisible(true);
    if (!m_backupFile.isEmpty()) {
        lblBackup->setText(QStringLiteral("Архив преди приключването: %1").arg(m_backupFile));
        return true;
    }
    lblBackup->setText(QStringLiteral("Архив преди приключването: не е направен"));
    return Confirm(QStringLiteral("Архив на базата данни не е направен. Желаете ли да продължите годишното "
                                  "приключване без архив?"));
}

// Sends the closing request and reports true only when the closing was carried out; btnRunClick
// then closes the dialog, and otherwise it stays open. createDuties tells the store whether the
// yearly sums are to be written as well.
bool TfrmEndYF::runClosing(bool createDuties)
{
    ClosingRequest req;
    req.oldYear = m_start.year;
    req.newYear = edNewYear->value();
    // Each counter goes out twice, as it was read and as it stands in the box, so the store can
    // tell a change by the clerk from a value left alone: 312 shown and 0 typed asks for a new
    // count, 312 and 312 does not.
    req.nInShown = m_start.nIn;
    req.nInTyped = edNIn->value();
    req.nOutShown = m_start.nOut;
    req.nOutTyped = edNOut->value();
    req.createDuties = createDuties;
    req.closedBy = LoggedUser.ShortUName;
    req.backup = m_backupFile;
    // The window is disabled before the first processEvents, which would otherwise deliver a
    // second click on the run button and start another closing inside this one.
    setEnabled(false);
    progress->setRange(0, 0); // busy until the first kind is reported
    lblStatus->setText(QStringLiteral("Годишно приключване..."));
    QApplication::processEvents();
    // A year another station closed meanwhile is news for the clerk, not a failure.
    std::optional<YearClosedMeanwhile> closedMeanwhile;
    // The store calls back while it works, and this runs within the click handler, so nothing
    // would repaint without the processEvents in the callback. The first call also replaces the
    // busy bar by a real range.
    const auto close = [&] {
        try {
            m_store.close(req, [this](const QString &kind, int index, int count) {
                progress->setRange(0, count);
                progress->setValue(index);
                lblStatus->setText(QStringLiteral("Актуализирам регистър: ") + kind);
                QApplication::processEvents();
            });
        } catch (const YearClosedMeanwhile &closed) {
            closedMeanwhile = closed;
        }
    };
    bool done = guarded(
        close, QStringLiteral("Годишното приключване не е извършено, нищо не е променено.\nError in Annual closing\n"));
    // guarded() saw no exception, as this one was caught inside the lambda, so done is true here
    // and has to be put back to false. loadStart then shows the year and the counters as the other
    // station left them.
    if (closedMeanwhile) {
        done = false;
        ShowWarning(closedMeanwhile->message());
        loadStart();
    }
    // No path returns between disabling the window and this line, so the dialog can be used again
    // after a failure too.
    setEnabled(true);
    progress->setRange(0, 100);
    progress->setValue(done ? 100 : 0);
    lblStatus->clear();
    return done;
}
