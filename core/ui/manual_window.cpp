/*
 * Shows the installed HTML manual in a window of its own: a tree of contents beside a text
 * browser, with history and a search within the page. One window serves the whole program;
 * showOver() makes it, or moves it to the window that asks, and then opens the target. urlOf() and
 * targetOf() turn "page#section" targets into file URLs and back. Whether a new page comes from a
 * link, the tree or the history, the browser's sourceChanged signal brings the tree and the title
 * into line with it.
 */
#include "manual_window.h"

#include "ui/interaction.h"
#include "util/messages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextCursor>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Becomes null by itself when the window is destroyed, as happens along with its owner; the next
// showOver() then makes a new one. A plain pointer would be left dangling.
QPointer<ManualWindow> g_window;

const int kTargetRole = Qt::UserRole;

// "page#section" apart.
std::pair<QString, QString> splitTarget(const QString &target)
{
    // In "backup#restore" the sign is at index 6, which gives "backup" and "restore"; without a
    // sign the section is empty.
    const qsizetype hash = target.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {target, QString()};
    return {target.left(hash), target.mid(hash + 1)};
}

} // namespace

// Lets the base class read the file and reworks only what came back as bytes. An answer of another
// kind, such as the empty one for a file not found, goes on unchanged.
QVariant ManualBrowser::loadResource(int type, const QUrl &name)
{
    const QVariant loaded = QTextBrowser::loadResource(type, name);
    if (type == QTextDocument::HtmlResource && loaded.typeId() == QMetaType::QByteArray) {
        // The column of contents is for a browser; this window lists the contents itself.
        static const QRegularExpression nav(QStringLiteral("<nav>.*</nav>"),
                                            QRegularExpression::DotMatchesEverythingOption);
        // The pattern is greedy and spans lines, so the cut runs from the first opening nav tag to
        // the last closing one, with all that stands between. An opening tag with attributes does
        // not match. The bytes are taken as UTF-8, so the pages have to be written in it.
        return QString::fromUtf8(loaded.toByteArray()).remove(nav);
    }
    if (type == QTextDocument::ImageResource && loaded.typeId() == QMetaType::QByteArray) {
        QImage image;
        if (!image.loadFromData(loaded.toByteArray()))
            return loaded;
        // A screenshot wider than the page is shown smaller, as a browser shows it.
        const int room = viewport()->width() - 2 * int(document()->documentMargin()) - 8;
        // With a viewport of 600 and a margin of 4 the room is 600 - 8 - 8 = 584, and a picture of
        // 1168 by 800 becomes 584 by 400. In a viewport that leaves 100 pixels or less the picture
        // keeps its size instead of shrinking to a sliver.
        if (room > 100 && image.width() > room)
            image = image.scaledToWidth(room, Qt::SmoothTransformation);
        return image;
    }
    return loaded;
}

ManualWindow::ManualWindow(const QString &folder, QWidget *parent)
    : QDialog(parent)
    , m_folder(folder)
{
    setWindowTitle(QStringLiteral("Ръководство на Ковента"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setModal(false);
    auto *layout = new QVBoxLayout(this);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actBack = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Назад"));
    actBack->setShortcut(QKeySequence::Back);
    actBack->setToolTip(QStringLiteral("Предишната страница (Alt+←)"));
    actForward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Напред"));
    actForward->setShortcut(QKeySequence::Forward);
    actForward->setToolTip(QStringLiteral("Следващата страница (Alt+→)"));
    actContents = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Съдържание"));
    actContents->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    actContents->setToolTip(QStringLiteral("Началната страница на ръководството (Alt+Home)"));
    bar->addSeparator();
    auto *findLabel = new QLabel(QStringLiteral("Търси:"), bar);
    bar->addWidget(findLabel);
    edFind = new QLineEdit(bar);
    edFind->setPlaceholderText(QStringLiteral("дума в страницата"));
    edFind->setClearButtonEnabled(true);
    findLabel->setBuddy(edFind);
    bar->addWidget(edFind);
    actFindNext = bar->addAction(QStringLiteral("Следващо"));
    actFindNext->setShortcut(QKeySequence::FindNext);
    actFindNext->setToolTip(QStringLiteral("Следващото срещане в страницата (F3)"));
    actFindPrevious = bar->addAction(QStringLiteral("Предишно"));
    actFindPrevious->setShortcut(QKeySequence::FindPrevious);
    actFindPrevious->setToolTip(QStringLiteral("Предишното срещане в страницата (Shift+F3)"));
    bar->addSeparator();
    actOpenInBrowser = bar->addAction(style()->standardIcon(QStyle::SP_DesktopIcon), QStringLiteral("Отвори в браузъра"));
    actOpenInBrowser->setToolTip(QStringLiteral("Страницата в браузъра на работния плот"));
    auto *findField = new QAction(this);
    // This action has no button; adding it to the window itself is what makes its shortcut work.
    findField->setShortcut(QKeySequence::Find);
    addAction(findField);
    layout->addWidget(bar);

    auto *split = new QSplitter(this);
    tvContents = new QTreeWidget(split);
    tvContents->setHeaderHidden(true);
    tvContents->setColumnCount(1);
    browser = new ManualBrowser(split);
    // With this off, a click on a link only emits anchorClicked, and linkClicked() decides whether
    // to follow it. Left on, the browser would go there by itself.
    browser->setOpenLinks(false);
    split->addWidget(tvContents);
    split->addWidget(browser);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 600});
    layout->addWidget(split, 1);
    lblFound = new QLabel(this);
    layout->addWidget(lblFound);
    resize(900, 640);

    connect(actBack, &QAction::triggered, browser, &QTextBrowser::backward);
    connect(actForward, &QAction::triggered, browser, &QTextBrowser::forward);
    connect(actContents, &QAction::triggered, this, [this] { openAt(QStringLiteral("index")); });
    connect(browser, &QTextBrowser::backwardAvailable, actBack, &QAction::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, actForward, &QAction::setEnabled);
    connect(browser, &QTextBrowser::sourceChanged, this, &ManualWindow::sourceChanged);
    connect(browser, &QTextBrowser::anchorClicked, this, &ManualWindow::linkClicked);
    // Activation covers the keyboard, the click a single press of the mouse. Where one click sends
    // both signals, the second call merely asks for the target already opened.
    connect(tvContents, &QTreeWidget::itemActivated, this, &ManualWindow::contentsChosen);
    connect(tvContents, &QTreeWidget::itemClicked, this, &ManualWindow::contentsChosen);
    connect(edFind, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(edFind, &QLineEdit::textEdited, this, [this] {
        // As the clerk types: from where the last find began, so the find grows in place.
        QTextCursor cursor = browser->textCursor();
        // With "ma" found at 10 to 12, typing "n" puts the cursor back at 10, and "man" is found
        // in the same place. Left at 12, the search would jump to a later match.
        cursor.setPosition(cursor.selectionStart());
        browser->setTextCursor(cursor);
        if (!edFind->text().isEmpty())
            findNext();
        else
            lblFound->clear();
    });
    connect(actFindNext, &QAction::triggered, this, [this] { findNext(); });
    connect(actFindPrevious, &QAction::triggered, this, [this] { findNext(true); });
    connect(findField, &QAction::triggered, this, [this] {
        edFind->setFocus();
        edFind->selectAll();
    });
    connect(actOpenInBrowser, &QAction::triggered, this, &ManualWindow::openInBrowser);
    // The browser's signals set these two only once pages are opened, so they must start out
    // disabled.
    actBack->setEnabled(false);
    actForward->setEnabled(false);
    loadContents();
}

void ManualWindow::loadContents()
{
    QFile file(QDir(m_folder).filePath(QStringLiteral("contents.json")));
    // Without the file the tree stays empty, but pages still open and their links still work.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Expects an array of objects with "page", "title" and "sections". Text that does not parse
    // gives an empty array, so the loop does nothing.
    const QJsonArray pages = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &p : pages) {
        const QJsonObject page = p.toObject();
        const QString name = page.value(QStringLiteral("page")).toString();
        auto *item = new QTreeWidgetItem(tvContents, {page.value(QStringLiteral("title")).toString()});
        item->setData(0, kTargetRole, name);
        for (const QJsonValue &s : page.value(QStringLiteral("sections")).toArray()) {
            const QJsonObject section = s.toObject();
            auto *child = new QTreeWidgetItem(item, {section.value(QStringLiteral("title")).toString()});
            // The same form as the targets of openAt(): page "backup" with section id "restore" is
            // kept as "backup#restore". sourceChanged() compares these strings exactly.
            child->setData(0, kTargetRole, name + QLatin1Char('#') + section.value(QStringLiteral("id")).toString());
        }
    }
}

QUrl ManualWindow::urlOf(const QString &target) const
{
    const auto [page, section] = splitTarget(target);
    QString file = QDir(m_folder).filePath(page + QStringLiteral(".html"));
    // An unknown or empty page becomes the contents, but a section given with it stays in the URL.
    if (page.isEmpty() || !QFileInfo(file).isFile())
        file = QDir(m_folder).filePath(QStringLiteral("index.html"));
    QUrl url = QUrl::fromLocalFile(file);
    if (!section.isEmpty())
        url.setFragment(section);
    return url;
}

void ManualWindow::openAt(const QString &target)
{
    const QUrl url = urlOf(target);
    // source() includes the fragment, so equality means the same page and the same section.
    if (browser->source() == url && !url.fragment().isEmpty())
        browser->scrollToAnchor(url.fragment()); // the clerk may have scrolled away since
    else
        browser->setSource(url, QTextDocument::HtmlResource);
}

QString ManualWindow::shownTarget() const
{
    return targetOf(browser->source());
}

QString ManualWindow::targetOf(const QUrl &url)
{
    // The way back from urlOf(): the folder and the last suffix are dropped, so backup.html with
    // fragment "restore" gives "backup#restore". An empty URL gives an empty target.
    QString target = QFileInfo(url.toLocalFile()).completeBaseName();
    if (url.hasFragment() && !url.fragment().isEmpty())
        target += QLatin1Char('#') + url.fragment();
    return target;
}

ManualWindow *ManualWindow::showOver(QWidget *caller, const QString &folder, const QString &target)
{
    QWidget *owner = caller ? caller->window() : nullptr;
    // Asked for from within the help itself, it keeps its present owner; otherwise it would be
    // made its own parent.
    if (g_window && owner == g_window)
        owner = g_window->parentWidget();
    if (!g_window) {
        // The folder counts only here: a window that exists already keeps the one it was made
        // with.
        g_window = new ManualWindow(folder, owner);
    } else if (g_window->parentWidget() != owner) {
        // A window is not blocked by a modal window it belongs to: the help moves to the
        // window the clerk is in, keeping its place, size and the pages it went through.
        const QRect geometry = g_window->geometry();
        // Has to be read before setParent(), which hides the window; show() below brings it back.
        const bool shown = g_window->isVisible();
        // The flags are handed over again because setParent() without them would turn the window
        // into a plain child widget inside its owner.
        g_window->setParent(owner, g_window->windowFlags());
        if (shown)
            g_window->setGeometry(geometry);
    }
    g_window->openAt(target);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    // Puts the keyboard on the page, so that the arrows and Page Down scroll it at once.
    g_window->browser->setFocus();
    return g_window;
}

// Null before the first showOver() and after the window is destroyed; the window returned may be
// hidden.
ManualWindow *ManualWindow::current()
{
    return g_window;
}

void ManualWindow::contentsChosen(QTreeWidgetItem *item)
{
    if (item)
        openAt(item->data(0, kTargetRole).toString());
}

void ManualWindow::sourceChanged(const QUrl &url)
{
    lblFound->clear();
    // (The browser tells the new page before its source() is that page.)
    const QString target = targetOf(url);
    const QString page = splitTarget(target).first;
    // The contents show where the page is: its section when the page was opened at one.
    QTreeWidgetItem *found = nullptr;
    for (int i = 0; i < tvContents->topLevelItemCount() && !found; ++i) {
        QTreeWidgetItem *item = tvContents->topLevelItem(i);
        if (item->data(0, kTargetRole).toString() != page)
            continue;
        // The page's own entry is the answer unless a section below matches the whole target, so a
        // section the contents do not list still marks its page.
        found = item;
        for (int c = 0; c < item->childCount(); ++c) {
            if (item->child(c)->data(0, kTargetRole).toString() == target)
                found = item->child(c);
        }
    }
    // A page the contents do not list leaves the selection where it was.
    if (found) {
        const QSignalBlocker quiet(tvContents);
        tvContents->setCurrentItem(found);
        tvContents->scrollToItem(found);
    }
    // Keeps what stands before the first " – " of the page's title, so that the manual's name is
    // not added to a title that already carries a second part.
    const QString title = browser->documentTitle().section(QStringLiteral(" – "), 0, 0);
    setWindowTitle(title.isEmpty() ? QStringLiteral("Ръководство на Ковента")
                                   : QStringLiteral("%1 – Ръководство на Ковента").arg(title));
}

void ManualWindow::linkClicked(const QUrl &url)
{
    // The manual's own pages open here; nothing of it leads out of the manual.
    const QUrl resolved = browser->source().resolved(url);
    // A bare "#section" resolves to the page shown, with the new fragment. A web address, or a
    // file that does not exist, is passed over without a message.
    if (resolved.isLocalFile() && QFileInfo(resolved.toLocalFile()).isFile())
        browser->setSource(resolved, QTextDocument::HtmlResource);
}

bool ManualWindow::findNext(bool backwards)
{
    const QString text = edFind->text();
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // Starts from the cursor and selects the match. No flag asks for case or whole words, so "man"
    // is also found in "Manual".
    bool found = browser->find(text, flags);
    if (!found) {
        // Round the page once, as a browser's search does.
        QTextCursor cursor = browser->textCursor();
        // A match that lies only behind the cursor is found by this second pass. When there is
        // none at all, the cursor stays at the end of the page it was moved to.
        cursor.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
        browser->setTextCursor(cursor);
        found = browser->find(text, flags);
    }
    lblFound->setText(found ? QString() : QStringLiteral("Няма „%1“ в страницата.").arg(text));
    return found;
}

bool ManualWindow::openInBrowser()
{
    // The path carries no fragment, so the desktop's program gets the page without its section,
    // and as it is on disk, with the column of contents that loadResource() takes out.
    const QString file = browser->source().toLocalFile();
    if (file.isEmpty())
        return false;
    if (!Interaction::current().openDocument(file)) {
        ShowWarning(QStringLiteral("Не мога да отворя страницата в браузър: на този компютър няма програма за "
                                   "страници HTML. Ръководството остава в този прозорец.\n%1")
                        .arg(QDir::toNativeSeparators(file)));
        return false;
    }
    return true;
}
