/*
 * A dialog for editing plain text, with three free functions that open it over the active window.
 * Text enters through loadFile() or setLines(), which both put the caret at the start and clear
 * the modified flag, and leaves through saveToFile(), printLines() or lines(). The save-as mode
 * decides whether the toolbar's save button writes a file or accepts the dialog; EditTextLines()
 * depends on that acceptance to take the edited lines back.
 */
#include "ui/text_viewer.h"

#include "db/win1251.h"
#include "program/app_paths.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "util/list_export.h"
#include "util/messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringDecoder>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFont editorFont()
{
    QFont font(QStringLiteral("Courier New"), 10);
    // Where Courier New is not installed, any fixed-pitch family keeps columns aligned.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

QString decodeText(const QByteArray &bytes)
{
    // The decoder notes invalid bytes and carries on, so its error flag means something only after
    // the decoding below. A byte 0xCF followed by a space, for example, is not valid UTF-8, and
    // the whole file is then decoded again from the original bytes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Older text files of the system are in the Windows code page.
    if (utf8.hasError())
        text = fb::win1251::decode(bytes);
    return text;
}

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TfrmTextViewer::TfrmTextViewer(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTextViewer"));
    setWindowTitle(QStringLiteral("Преглед на текст"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(720, 520);

    ReEditor = new QTextEdit(this);
    ReEditor->setObjectName(QStringLiteral("ReEditor"));
    // Pasted text drops its formatting, which saving as plain text would lose anyway.
    ReEditor->setAcceptRichText(false);
    ReEditor->setFont(editorFont());
    ReEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Replaces the editor's built-in menu with a signal, answered by popping up contextMenu.
    ReEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ReEditor, &QTextEdit::customContextMenuRequested, this, &TfrmTextViewer::ReEditorContextMenu);

    auto *toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    buildToolbar(toolbar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(ReEditor, 1);
    // Comes last because it needs the dialog's layout to hold the menu bar and ReEditor as the
    // target of the editing actions.
    buildMenus();
}

void TfrmTextViewer::buildToolbar(QWidget *toolbar)
{
    sbExit = new QToolButton(toolbar);
    sbExit->setObjectName(QStringLiteral("sbExit"));
    sbExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    sbExit->setToolTip(QStringLiteral("Изход"));
    sbExit->setAutoRaise(true);
    sbSaveAs = toolButton(toolbar, QStringLiteral("sbSaveAs"), QStringLiteral("&Запис като"));
    sbPrn = toolButton(toolbar, QStringLiteral("sbPrn"), QStringLiteral("&Печат"));
    // Leaving this way rejects the dialog, so EditTextLines() discards the edits.
    connect(sbExit, &QToolButton::clicked, this, &QDialog::reject);
    connect(sbSaveAs, &QToolButton::clicked, this, &TfrmTextViewer::sbSaveAsClick);
    connect(sbPrn, &QToolButton::clicked, this, &TfrmTextViewer::Print1Click);

    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(sbExit);
    row->addWidget(sbSaveAs);
    row->addWidget(sbPrn);
    row->addStretch(1);
}

void TfrmTextViewer::buildMenus()
{
    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *file = menuBar->addMenu(QStringLiteral("&Файл"));
    // Unlike the toolbar button, this command writes to a file in either save-as mode.
    file->addAction(QStringLiteral("&Запис..."), this, &TfrmTextViewer::Save1Click)->setObjectName(QStringLiteral("Save1"));
    file->addAction(QStringLiteral("&Печат"), this, &TfrmTextViewer::Print1Click)->setObjectName(QStringLiteral("Print1"));
    file->addSeparator();
    QAction *exit = file->addAction(QStringLiteral("&Изход"), this, &QDialog::reject);
    exit->setObjectName(QStringLiteral("Exit1"));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    QMenu *edit = menuBar->addMenu(QStringLiteral("&Редакция"));
    edit->addAction(QStringLiteral("&Шрифт..."), this, &TfrmTextViewer::Font1Click)->setObjectName(QStringLiteral("Font1"));
    // QDialog has no menu bar of its own; the layout keeps room for this one above the toolbar.
    layout()->setMenuBar(menuBar);

    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("contextMenu"));
    contextMenu->addAction(QStringLiteral("&Изрежи"), ReEditor, &QTextEdit::cut)->setObjectName(QStringLiteral("Cut1"));
    contextMenu->addAction(QStringLiteral("&Копирай"), ReEditor, &QTextEdit::copy)->setObjectName(QStringLiteral("Copy1"));
    contextMenu->addAction(QStringLiteral("&Постави"), ReEditor, &QTextEdit::paste)->setObjectName(QStringLiteral("Paste1"));
    contextMenu->addAction(QStringLiteral("Избери &всичко"), ReEditor, &QTextEdit::selectAll)->setObjectName(QStringLiteral("SelectAll1"));
    contextMenu->addSeparator();
    contextMenu->addAction(QStringLiteral("&Запис като..."), this, &TfrmTextViewer::Save1Click)->setObjectName(QStringLiteral("SaveAs1"));
}

void TfrmTextViewer::setSaveAsMode(SaveAsMode mode)
{
    m_saveAsMode = mode;
    // Handing the lines back stores them (an object's notes): the clerk's word for it.
    const bool stores = mode == SaveAsMode::ReturnLines;
    sbSaveAs->setText(stores ? QStringLiteral("&Запис") : QStringLiteral("&Запис като"));
    sbSaveAs->setToolTip(stores ? QStringLiteral("Запиши промените") : QString());
}

void TfrmTextViewer::setReadOnly(bool readOnly)
{
    // Only editing is blocked; the save and print commands stay available.
    ReEditor->setReadOnly(readOnly);
}

bool TfrmTextViewer::loadFile(const QString &fileName)
{
    QFile file(fileName);
    // Fails without a message, leaving the editor's text as it was; the caller decides what to
    // tell.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ReEditor->setPlainText(decodeText(file.readAll()));
    resetCaret();
    return true;
}

void TfrmTextViewer::setLines(const QStringList &lines)
{
    ReEditor->setPlainText(lines.join(u'\n'));
    resetCaret();
}

QStringList TfrmTextViewer::lines() const
{
    const QString text = ReEditor->toPlainText();
    // Splitting an empty text would give one empty line, not an empty list. A text ending in a
    // newline does keep its last empty entry: "a\nb\n" gives "a", "b" and "".
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

void TfrmTextViewer::resetCaret()
{
    ReEditor->moveCursor(QTextCursor::Start);
    ReEditor->document()->setModified(false);
}

bool TfrmTextViewer::saveToFile(const QString &fileName)
{
    QFile file(fileName);
    // Opening already empties an existing file. The flush belongs to the check because write() may
    // only fill a buffer, and a full disk would then show up only when the buffer is written out.
    // On failure the remembered name and the modified flag stay unchanged.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(ReEditor->toPlainText().toUtf8()) < 0 || !file.flush()) {
        ShowError(QStringLiteral("Не мога да създам файла %1. %2").arg(fileName, file.errorString()));
        return false;
    }
    m_fileName = fileName;
    ReEditor->document()->setModified(false);
    return true;
}

bool TfrmTextViewer::printLines(QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(QStringLiteral("Печатът не можа да започне: принтерът не отговаря.\nERR_PRINT: The printer could not be started"));
        return false;
    }
    painter.setFont(ReEditor->font());
    // Measured through the painter after its font is set, so the heights are in the printer's
    // units, like pageHeight.
    const QFontMetrics metrics = painter.fontMetrics();
    const int pageHeight = painter.viewport().height();
    int y = 0;
    for (const QString &line : lines()) {
        // Starts a new page when the line would not fit whole. With a page of 50 and a spacing of
        // 20, lines go at 0 and 20; the third would end at 60, so it opens the next page at 0. The
        // test for y above 0 keeps a page shorter than one line from causing an empty page before
        // the first line.
        if (y + metrics.lineSpacing() > pageHeight && y > 0) {
            if (!printer.newPage()) {
                painter.end();
                ShowError(QStringLiteral("Печатът спря: следващата страница не можа да започне.\nERR_PRINT: A new page could not be started"));
                return false;
            }
            y = 0;
        }
        // drawText() takes the baseline, so the ascent is added to make y the top of the line.
        painter.drawText(0, y + metrics.ascent(), line);
        y += metrics.lineSpacing();
    }
    return painter.end();
}

void TfrmTextViewer::applyFont(const QFont &font)
{
    QTextCharFormat format;
    format.setFont(font);
    // Changes the selection or, without one, the text typed next. The widget's own font, which
    // printLines() uses, stays the same.
    ReEditor->mergeCurrentCharFormat(format);
}

void TfrmTextViewer::Save1Click()
{
    Interaction::FileRequest request;
    // Offers the name of the last successful save; it is empty until then, even after loadFile().
    request.directory = m_fileName;
    request.filter = QStringLiteral("Текстови файлове (*.txt *.TXT);;Всички файлове (*)");
    const QString fileName = Interaction::current().chooseSaveFile(this, request);
    if (fileName.isEmpty())
        return;
    if (QFileInfo::exists(fileName) && !Confirm(QStringLiteral("Файлът %1 вече съществува. Да бъде ли заменен?").arg(fileName)))
        return;
    saveToFile(fileName);
}

void TfrmTextViewer::Print1Click()
{
    QPrinter printer;
    // The dialog writes the clerk's choices into this printer object, which printLines() then
    // uses.
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printLines(printer);
}

void TfrmTextViewer::Font1Click()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, ReEditor->currentFont(), this);
    if (ok)
        applyFont(font);
}

void TfrmTextViewer::sbSaveAsClick()
{
    // Accepting ends exec() in EditTextLines(), which reads the text while the viewer still
    // exists.
    if (m_saveAsMode == SaveAsMode::ReturnLines)
        accept();
    else
        Save1Click();
}

void TfrmTextViewer::ReEditorContextMenu(const QPoint &position)
{
    // The signal of a scrolling widget gives the position relative to its viewport, so the
    // viewport does the mapping.
    contextMenu->popup(ReEditor->viewport()->mapToGlobal(position));
}

namespace {

void presentViewer(TfrmTextViewer &viewer, const QString &caption, bool readOnly, bool maximized)
{
    viewer.setWindowTitle(caption);
    viewer.setReadOnly(readOnly);
    // Adds to the window's state before exec() shows it, keeping the other state flags.
    if (maximized)
        viewer.setWindowState(viewer.windowState() | Qt::WindowMaximized);
    viewer.resetCaret();
}

} // namespace

void ShowTextFile(const QString &fileName, bool readOnly, bool maximized)
{
    if (!QFileInfo::exists(fileName))
        return;
    TfrmTextViewer viewer(QApplication::activeWindow());
    // An unreadable file ends here as quietly as a missing one.
    if (!viewer.loadFile(fileName))
        return;
    presentViewer(viewer, fileName, readOnly, maximized);
    viewer.exec();
}

void ShowListAsText(const QTableView &list)
{
    // A list without a model counts as empty; it is tested first because rowCount() needs a model.
    if (!list.model() || list.model()->rowCount() == 0) {
        ShowWarning(QStringLiteral("Няма какво да Ви покажа за печат!"));
        return;
    }
    const QString dir = apppaths::outputDir();
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("Report.txt"));
    if (!guarded([&] { ListViewToText(list, path); }))
        return;
    if (QFileInfo::exists(path))
        ShowTextFile(path, true, true);
}

bool EditTextLines(QStringList &lines, const QString &caption, bool readOnly, bool maximized)
{
    TfrmTextViewer viewer(QApplication::activeWindow());
    viewer.setSaveAsMode(TfrmTextViewer::SaveAsMode::ReturnLines);
    viewer.setLines(lines);
    presentViewer(viewer, caption, readOnly, maximized);
    // Closing the viewer in another way leaves the caller's lines untouched.
    if (viewer.exec() != QDialog::Accepted)
        return false;
    // The lines pass through one text, so their division can change: an entry holding a newline
    // comes back as two, and a list of one empty string comes back empty.
    lines = viewer.lines();
    return true;
}
