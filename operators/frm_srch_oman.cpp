/*
 * Searches operators by a text while the clerk types, lists the finds, and saves the list as text
 * or opens a find's annual fees. startSearch is the one way into a search: it resets the list and
 * the sorting and hands the query to a TChildThread, whose rowsFound signal brings rows in batches
 * and whose searchFinished signal closes the run. updateActions derives the state of the commands
 * from whether the thread runs. The thread object is gone after the data module closed its
 * attachments, and startSearch then makes another. Settings are read at the end of the constructor
 * and written in the destructor.
 */
#include "frm_srch_oman.h"

#include "annual/annual.h"
#include "data/datam.h"
#include "oman_search_thread.h"
#include "ui/command_state.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "util/messages.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kGroup = QStringLiteral("OperatorSearch");
const QString kRecentGroup = QStringLiteral("OperatorSearch/FindResourceREQMRUL");
const int kSortableColumns = 5; // the phone column does not sort

// Texts compare without regard to letter case.
class FoundItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Sorting calls this for pairs of items, with the column taken from the tree. An item outside
    // a tree has no sort column and compares by its first one. “ООД” and “оод” count as equal.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

QString settingsFile()
{
    return Datam->settingsStore().settingsFile();
}

QString padded(const QString &s, int width)
{
    return s.leftJustified(width, QLatin1Char(' '));
}

} // namespace

QStringList TfrmSrchOmanF::columnTitles()
{
    return {QStringLiteral("Лице"),     QStringLiteral("Дан.N:[Егн]"), QStringLiteral("Булстат:"),
            QStringLiteral("Седалище"), QStringLiteral("Адрес "),      QStringLiteral("Телефон")};
}

TfrmSrchOmanF::TfrmSrchOmanF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Търсене на лица извършващи дейност"));
    auto *layout = new QVBoxLayout(this);

    auto *menu = new QMenuBar(this);
    QMenu *file = menu->addMenu(QStringLiteral("Файл"));
    mnuSave = file->addAction(QStringLiteral("Запази"));
    mnuSaveAs = file->addAction(QStringLiteral("Запази като..."));
    mnuExit = file->addAction(QStringLiteral("Изход"));
    QMenu *options = menu->addMenu(QStringLiteral("Опции"));
    mnuGridLines = options->addAction(QStringLiteral("Линии между редовете"));
    mnuGridLines->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    mnuHotTrack = options->addAction(QStringLiteral("Открояване на реда под мишката"));
    mnuHotTrack->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    mnuRowSelect = options->addAction(QStringLiteral("Избор на цял ред"));
    mnuRowSelect->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    options->addSeparator();
    mnuSound = options->addAction(QStringLiteral("Звуков сигнал в края на търсенето"));
    mnuSoundFile = options->addAction(QStringLiteral("Звуков файл..."));
    for (QAction *a : {mnuGridLines, mnuHotTrack, mnuRowSelect, mnuSound})
        a->setCheckable(true);
    layout->setMenuBar(menu);

    auto *bar = new QToolBar(this);
    sbExit = bar->addAction(QStringLiteral("Изход"));
    sbExit->setShortcut(QKeySequence(Qt::Key_Escape));
    sbSave = bar->addAction(QStringLiteral("Запази"));
    sbSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    sbAgain = bar->addAction(QStringLiteral("Отново"));
    sbFees = bar->addAction(QStringLiteral("Такси"));
    sbFees->setToolTip(QStringLiteral("Информация за годишни такси"));
    layout->addWidget(bar);

    auto *criteria = new QGroupBox(QStringLiteral("Критерии за търсене"), this);
    auto *row = new QHBoxLayout(criteria);
    cbType = new QComboBox(criteria);
    cbType->addItems(omanSearchTypeNames());
    cbText = new QComboBox(criteria);
    cbText->setEditable(true);
    cbText->setInsertPolicy(QComboBox::NoInsert);
    // The texts searched before open whole in the list; they never widen the window.
    cbText->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbText->setMinimumWidth(180);
    btnStart = new QPushButton(QStringLiteral("Старт"), criteria);
    btnStop = new QPushButton(QStringLiteral("Стоп"), criteria);
    row->addWidget(cbType);
    row->addWidget(new QLabel(QStringLiteral("Търси"), criteria));
    row->addWidget(cbText, 1);
    row->addWidget(btnStart);
    row->addWidget(btnStop);
    layout->addWidget(criteria);
    // Enter in the text box starts the search once, not also through a default button.
    for (QPushButton *b : {btnStart, btnStop})
        b->setAutoDefault(false);

    lvResult = new QTreeWidget(this);
    lvResult->setRootIsDecorated(false);
    lvResult->setHeaderLabels(columnTitles());
    lvResult->setColumnWidth(0, 150);
    for (int c = 1; c < 6; ++c)
        lvResult->setColumnWidth(c, 100);
    lvResult->header()->setSectionsClickable(true);
    lvResult->header()->setSortIndicatorShown(false);
    layout->addWidget(lvResult, 1);

    auto *status = new QStatusBar(this);
    lblStatus = new QLabel(this);
    pbSearch = new QProgressBar(this);
    // An empty range makes the bar a busy indicator, as the number of rows is not known ahead.
    pbSearch->setRange(0, 0);
    pbSearch->setVisible(false);
    status->addWidget(lblStatus, 1);
    status->addWidget(pbSearch, 1);
    status->addPermanentWidget(new QLabel(QStringLiteral("Локална мрежа"), this));
    layout->addWidget(status);
    resize(900, 560);

    m_search = new TChildThread(Datam->connectionParams(), this);
    connect(m_search, &TChildThread::rowsFound, this, &TfrmSrchOmanF::rowsFound);
    connect(m_search, &TChildThread::searchFinished, this, &TfrmSrchOmanF::searchFinished);
    // The data module's attachments close before a restore: so does the search's.
    connect(Datam, &TDatam::attachmentsClosing, this, [this] {
        delete m_search;
        // With m_search null isSearching answers false, so the commands go back to their idle
        // state, and the next startSearch builds a new thread object.
        m_search = nullptr;
        updateActions();
    });

    connect(btnStart, &QPushButton::clicked, this, &TfrmSrchOmanF::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmSrchOmanF::btnStopClick);
    connect(cbText->lineEdit(), &QLineEdit::returnPressed, this, &TfrmSrchOmanF::btnStartClick);
    connect(cbText->lineEdit(), &QLineEdit::textEdited, this, &TfrmSrchOmanF::textEdited);
    connect(cbText, &QComboBox::activated, this, [this] { startSearch(false); });
    connect(cbType, &QComboBox::currentIndexChanged, this, [this] { textEdited(cbText->currentText()); });
    connect(sbAgain, &QAction::triggered, this, &TfrmSrchOmanF::btnStartClick);
    for (QAction *a : {sbExit, mnuExit})
        connect(a, &QAction::triggered, this, &QDialog::reject);
    for (QAction *a : {sbSave, mnuSave})
        connect(a, &QAction::triggered, this, &TfrmSrchOmanF::saveClick);
    connect(mnuSaveAs, &QAction::triggered, this, &TfrmSrchOmanF::saveAsClick);
    connect(sbFees, &QAction::triggered, this, &TfrmSrchOmanF::sbFeesClick);
    connect(lvResult, &QTreeWidget::itemActivated, this, [this] { sbFeesClick(); });
    connect(lvResult, &QTreeWidget::itemClicked, this, [this] {
        if (mnuHotTrack->isChecked())
            sbFeesClick();
    });
    connect(lvResult->header(), &QHeaderView::sectionClicked, this, &TfrmSrchOmanF::headerClicked);
    connect(mnuGridLines, &QAction::toggled, this, [this](bool on) {
        lvResult->setStyleSheet(on ? QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }") : QString());
    });
    connect(mnuSound, &QAction::toggled, this, [this](bool on) { m_hasPlaySound = on; });
    connect(mnuSoundFile, &QAction::triggered, this, &TfrmSrchOmanF::mnuSoundFileClick);
    connect(mnuRowSelect, &QAction::toggled, this, [this](bool on) {
        lvResult->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    });

    // Read after the connections are made, because setting the ticks fires their toggled handlers,
    // and these apply the look to the list. A restored search type also reaches startSearch, but
    // with the text box still empty nothing is searched.
    readSettings();
    updateActions();
    cbText->setFocus();
}

TfrmSrchOmanF::~TfrmSrchOmanF()
{
    // Saved while the child widgets still exist; the base class destroys them after this body.
    writeSettings();
    // The stop flag ends the search at its next row; the thread only finishes the row it reads.
    delete m_search;
}

bool TfrmSrchOmanF::isSearching() const
{
    return m_search && m_search->isRunning();
}

// The Ids follow the order of the rows on screen, so sorting by a header changes it.
QList<int> TfrmSrchOmanF::foundIds() const
{
    QList<int> ids;
    for (int i = 0; i < lvResult->topLevelItemCount(); ++i)
        ids.append(lvResult->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return ids;
}

void TfrmSrchOmanF::btnStartClick()
{
    startSearch(true);
}

void TfrmSrchOmanF::btnStopClick()
{
    if (m_search)
        m_search->stop();
}

void TfrmSrchOmanF::textEdited(const QString &)
{
    // Each change of the text replaces the running search at once.
    startSearch(false);
}

// Start, Again and Enter come with remember true and keep the text among the recent ones. Typing,
// picking a recent text or changing the type come with false, so half-typed texts such as “а” and
// “аб” do not fill that list. Enter also works during a search, when updateActions has switched
// btnStart off, and begins afresh.
void TfrmSrchOmanF::startSearch(bool remember)
{
    const QString text = cbText->currentText().trimmed();
    if (text.isEmpty()) {
        // An emptied box stops the running search but keeps the rows already found.
        if (m_search)
            m_search->stop();
        return;
    }
    if (!m_search) {
        // These are the same connections as in the constructor; a signal added there is needed
        // here too.
        m_search = new TChildThread(Datam->connectionParams(), this);
        connect(m_search, &TChildThread::rowsFound, this, &TfrmSrchOmanF::rowsFound);
        connect(m_search, &TChildThread::searchFinished, this, &TfrmSrchOmanF::searchFinished);
    }
    lvResult->clear();
    lvResult->setSortingEnabled(false);
    lvResult->header()->setSortIndicatorShown(false);
    // The -1 turns off the sorting in rowsFound: new finds appear in the order they arrive until a
    // header is clicked.
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;

    if (remember) {
        m_recent.use(text);
        QSettings s(settingsFile(), QSettings::IniFormat);
        s.beginGroup(kRecentGroup);
        m_recent.save(s);
        showRecentTexts();
    }

    // The combo box index is the enum value, so omanSearchTypeNames must list the names in the
    // enum's order. The type is kept because the box can change while the list stays: empty the
    // text, pick another type, and no new search runs, yet writeBlock must still name the old one.
    m_searchedType = static_cast<OmanSearchType>(cbType->currentIndex());
    m_elapsed.start();
    m_search->start(BuildOmanFind(m_searchedType, text));
    lblStatus->setText(QStringLiteral("Мисля..."));
    updateActions();
}

// Called for each batch: the items are gathered first and added in one go, after which the tree
// owns them. The user role of column 0 carries the Id that foundIds and sbFeesClick read back.
void TfrmSrchOmanF::rowsFound(const QList<OmanFoundRow> &rows)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const OmanFoundRow &r : rows) {
        auto *item = new FoundItem(QStringList{r.name, r.dnom, r.bulstat, r.seat, r.address, r.phone});
        item->setData(0, Qt::UserRole, r.id);
        items.append(item);
    }
    lvResult->addTopLevelItems(items);
    // A batch lands at the end of the list, so a sort chosen meanwhile is applied again to the
    // whole.
    if (m_sortColumn >= 0)
        lvResult->sortItems(m_sortColumn, m_sortOrder);
}

void TfrmSrchOmanF::searchFinished(int, bool stopped, const QString &error)
{
    if (!error.isEmpty())
        ShowError(error);
    lblStatus->setText(QStringLiteral("%1  намерени").arg(lvResult->topLevelItemCount())
                       + QStringLiteral(" [време за търсене: %1 мс]").arg(m_elapsed.elapsed()));
    // A search that ran to its end says so; without a file that exists, the system's beep.
    if (!stopped && error.isEmpty() && m_hasPlaySound)
        Interaction::current().playSound(QFileInfo::exists(m_soundFile) ? m_soundFile : QString());
    updateActions();
}

// Refilling the box would lose the text in it, so it is put back: as the matching entry, found
// without regard to case, or else as free text. With “ООД” in the list, a typed “оод” comes back
// as “ООД”.
void TfrmSrchOmanF::showRecentTexts()
{
    const QString typed = cbText->currentText();
    const QSignalBlocker quiet(cbText);
    cbText->clear();
    cbText->addItems(m_recent.texts());
    const int at = cbText->findText(typed, Qt::MatchFixedString);
    if (at >= 0)
        cbText->setCurrentIndex(at);
    else
        cbText->setEditText(typed);
}

// Choosing a file also turns the sound on, through the toggled handler that sets m_hasPlaySound; a
// cancelled dialog changes neither.
void TfrmSrchOmanF::mnuSoundFileClick()
{
    Interaction::FileRequest request;
    request.title = QStringLiteral("Звуков файл за края на търсенето");
    request.directory = m_soundFile.isEmpty() ? QDir::homePath() : QFileInfo(m_soundFile).absolutePath();
    request.filter = QStringLiteral("Звукови файлове (*.wav *.ogg *.oga *.flac)");
    const QString file = Interaction::current().chooseOpenFile(this, request);
    if (file.isEmpty())
        return;
    m_soundFile = file;
    mnuSound->setChecked(true);
}

// Must run after whatever starts or ends a search, since nothing else brings the commands and the
// progress bar into line. Saving needs an idle search and at least one row.
void TfrmSrchOmanF::updateActions()
{
    const bool busy = isSearching();
    const QString searching = QStringLiteral("Търсенето тече");
    enableCommand(btnStart, !busy, searching);
    enableCommand(sbAgain, !busy, searching);
    enableCommand(btnStop, busy, QStringLiteral("Не тече търсене"));
    pbSearch->setVisible(busy);
    const bool canSave = !busy && lvResult->topLevelItemCount() > 0;
    const QString whyNotSave = busy ? searching : QStringLiteral("Няма намерени лица за запис");
    for (QAction *a : {sbSave, mnuSave, mnuSaveAs})
        enableCommand(a, canSave, whyNotSave);
}

// Traced: the first click on column 0 finds m_sortColumn at -1 and sorts ascending, the second
// sorts descending, the third ascending again; a click on column 2 then starts ascending. Column
// 5, the phone, is stopped by kSortableColumns and leaves the sort as it is.
void TfrmSrchOmanF::headerClicked(int column)
{
    if (column >= kSortableColumns)
        return;
    m_sortOrder = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder;
    m_sortColumn = column;
    lvResult->header()->setSortIndicatorShown(true);
    lvResult->header()->setSortIndicator(column, m_sortOrder);
    lvResult->sortItems(column, m_sortOrder);
}

void TfrmSrchOmanF::sbFeesClick()
{
    QTreeWidgetItem *item = lvResult->currentItem();
    if (!item)
        return;
    const int omanId = item->data(0, Qt::UserRole).toInt();
    QList<AnnualFeeRow> rows;
    bool hasDocuments = false;
    const bool read = guarded([&] {
        hasDocuments = OmanInfoStore(Datam->db).hasDocuments(omanId);
        rows = OmanInfoStore(Datam->db).annualFees(omanId);
    });
    if (!read)
        return;
    if (!hasDocuments) {
        ShowWarning(QStringLiteral("Липсват данни за годишни такси по издадени документи на това лице"));
        return;
    }
    ShowInfoDuties(rows);
}

// The first save asks for a name; later ones add a block to the end of the same file, so one file
// can collect several searches.
void TfrmSrchOmanF::saveClick()
{
    if (m_lastFile.isEmpty()) {
        saveAsClick();
        return;
    }
    writeBlock(m_lastFile, true);
}

void TfrmSrchOmanF::saveAsClick()
{
    Interaction::FileRequest request;
    request.title = QStringLiteral("Запази като...");
    request.directory = m_lastFile.isEmpty() ? QStringLiteral("*.txt") : m_lastFile;
    request.filter = QStringLiteral("Text Documents (*.txt)");
    request.defaultSuffix = QStringLiteral("txt");
    QString path = Interaction::current().chooseSaveFile(this, request);
    if (path.isEmpty())
        return;
    // The extension first, so that the question below is about the file really written.
    const QFileInfo info(path);
    // “list.csv” and “list” both become “list.txt”, “a.b.csv” becomes “a.b.txt”, and “list.TXT”
    // stays as typed.
    if (info.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) != 0)
        path = QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".txt"));
    if (QFileInfo::exists(path) && !Confirm(QStringLiteral("Файлът %1 вече съществува. Да бъде ли заменен?").arg(path)))
        return;
    writeBlock(path, false);
}

void TfrmSrchOmanF::writeBlock(const QString &path, bool append)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList lines;
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    // The block names the search that filled the list.
    lines << QString() << QStringLiteral("*** %1 (%2) ***")
                              .arg(omanSearchTypeNames().value(int(m_searchedType)),
                                   locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                                       + locale.toString(now.time(), QLocale::LongFormat));
    // Five widths for the five columns written; the phone is left out. With the four spaces
    // between them a line comes to 10 + 10 + 68 + 25 + 25 + 4 = 142 characters when no text is too
    // long.
    const int widths[] = {10, 10, 68, 25, 25};
    auto format = [&widths](const QStringList &values) {
        QStringList cells;
        for (int i = 0; i < 5; ++i)
            cells.append(padded(values.value(i), widths[i]));
        return cells.join(QLatin1Char(' '));
    };
    lines << format(columnTitles());
    QString rule;
    for (int w : widths)
        rule += QString(w, QLatin1Char('=')) + QLatin1Char(' ');
    lines << rule;
    for (int i = 0; i < lvResult->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvResult->topLevelItem(i);
        lines << format({item->text(0), item->text(1), item->text(2), item->text(3), item->text(4)});
    }
    QFile file(path);
    // Append keeps the earlier blocks, while plain WriteOnly empties the file. The write runs only
    // when the opening succeeded. No Text flag is set, so the line ends stay CR LF as joined.
    const bool ok = file.open(append ? (QIODevice::WriteOnly | QIODevice::Append) : QIODevice::WriteOnly)
        && file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()) >= 0;
    // Taken before close, which resets the error string.
    const QString reason = file.errorString();
    file.close();
    QApplication::restoreOverrideCursor();
    if (!ok) {
        ShowError(QStringLiteral("Файлът %1 не може да бъде записан: %2").arg(path, reason));
        return;
    }
    // A failed write leaves the previous name in force for the next plain save.
    m_lastFile = path;
}

void TfrmSrchOmanF::readSettings()
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    s.beginGroup(kGroup);
    // A stored index outside 0 to 2 is pulled in: 7 gives 2 and -1 gives 0.
    cbType->setCurrentIndex(std::clamp(s.value(QStringLiteral("CboTypeIdx"), 0).toInt(), 0, 2));
    const QByteArray geometry = s.value(QStringLiteral("Position")).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    if (s.value(QStringLiteral("WindowState"), 0).toInt() == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    mnuGridLines->setChecked(s.value(QStringLiteral("ShowGridLines"), false).toBool());
    mnuHotTrack->setChecked(s.value(QStringLiteral("ShowHotTrack"), false).toBool());
    mnuRowSelect->setChecked(s.value(QStringLiteral("ShowRowSelect"), true).toBool());
    m_hasPlaySound = s.value(QStringLiteral("HasPlaySound"), false).toBool();
    mnuSound->setChecked(m_hasPlaySound);
    // The key's spelling must stay the same here and in writeSettings, or a stored choice is lost.
    m_soundFile = s.value(QStringLiteral("PlaySoundFileNAme")).toString();
    // QSettings groups nest: without leaving the first, the second would open as
    // OperatorSearch/OperatorSearch/... and no recent text would be found.
    s.endGroup();
    s.beginGroup(kRecentGroup);
    m_recent.load(s);
    const QSignalBlocker quiet(cbText);
    cbText->addItems(m_recent.texts());
    // Filling an empty combo box makes its first entry current; this undoes it, so the window
    // opens with no text.
    cbText->setCurrentIndex(-1);
    cbText->setEditText(QString());
}

void TfrmSrchOmanF::writeSettings()
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    s.beginGroup(kGroup);
    s.setValue(QStringLiteral("CboTypeIdx"), cbType->currentIndex());
    // The geometry of a maximized or minimized window is not stored: the last normal one stays in
    // the file, and a WindowState of 2 maximizes over it at the next opening.
    if (!isMaximized() && !isMinimized())
        s.setValue(QStringLiteral("Position"), saveGeometry());
    s.setValue(QStringLiteral("WindowState"), isMaximized() ? 2 : 0);
    s.setValue(QStringLiteral("ShowGridLines"), mnuGridLines->isChecked());
    s.setValue(QStringLiteral("ShowHotTrack"), mnuHotTrack->isChecked());
    s.setValue(QStringLiteral("ShowRowSelect"), mnuRowSelect->isChecked());
    s.setValue(QStringLiteral("HasPlaySound"), m_hasPlaySound);
    s.setValue(QStringLiteral("PlaySoundFileNAme"), m_soundFile);
}

void SearchOman()
{
    TfrmSrchOmanF form(QApplication::activeWindow());
    form.exec();
}
