#pragma once

// What a clerk reads in a window, and the English words in it: the checks that every
// screen of the programs speaks Bulgarian.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace screentexts {

// Latin words a Bulgarian screen may show: programs, formats and file kinds, units, the
// administrator's login name. A word in a file name (WlaPr.rtf) or a path is a name too.
inline const QStringList kAllowedWords = {
    "Koventa", "Tervona", "Firebird", "gbak", "LibreOffice", "Excel", "Word", "Windows", "Linux", "SANE",
    "PDF", "CSV", "HTML", "HTM", "RTF", "TXT", "XLS", "XLSX", "GBK", "FDB", "GDB", "DOC", "UTF", "TCP", "IP",
    "JPEG", "JPG", "PNG", "TIFF", "TIF", "BMP", "PCX", "DCX", "QR", "mm", "px", "dpi", "KB", "MB", "GB",
    "ADMIN", "SYSDBA", "localhost", "Ek_obl", "Ek_obst", "Ek_atte", "Ctrl", "Alt", "Shift", "Del", "Enter",
    "Tab", "Home", "End", "PgUp", "PgDown", "Ins", "Space", "Backspace", "NetBEUI", "SPX",
};

// Labels that show the system's own data (the name of the operating system), not the program's words.
inline const QStringList kDataLabels = {"lblSystem"};

inline QStringList latinWords(QString text)
{
    static const QRegularExpression fileName(
        QStringLiteral("[\\w.$-]*\\.(?:rtf|doc|docx|txt|csv|htm|html|xls|xlsx|gbk|fdb|gdb|ini|exe|pdf|tif|tiff|jpg|png|bmp|pcx|dcx)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression path(QStringLiteral("\\S*[/\\\\]\\S*"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z_]+"));
    text.remove(QLatin1Char('&'));
    text.replace(fileName, QStringLiteral(" "));
    text.replace(path, QStringLiteral(" "));
    QStringList out;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (!kAllowedWords.contains(w, Qt::CaseInsensitive))
            out << w;
    }
    return out;
}

struct ShownText
{
    QString where;
    QString text;
};

// The texts a clerk reads in a window; the data the clerk typed or the database holds
// (line edits, grid cells) are not the program's texts.
inline QList<ShownText> textsOf(QWidget *window)
{
    QList<ShownText> out;
    const QString name = QString::fromLatin1(window->metaObject()->className());
    const auto add = [&](const QObject *o, const QString &kind, const QString &text) {
        if (!text.trimmed().isEmpty())
            out.append({name + QStringLiteral(" ") + kind + QStringLiteral(" ") + o->objectName(), text});
    };
    add(window, QStringLiteral("title"), window->windowTitle());
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window)
            continue;
        add(w, QStringLiteral("tooltip"), w->toolTip());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(b, QStringLiteral("button"), b->text());
        if (auto *l = qobject_cast<QLabel *>(w); l && !kDataLabels.contains(l->objectName()))
            add(l, QStringLiteral("label"), l->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            add(g, QStringLiteral("group"), g->title());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            add(e, QStringLiteral("placeholder"), e->placeholderText());
        if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                add(t, QStringLiteral("tab"), t->tabText(i));
        }
        if (auto *c = qobject_cast<QComboBox *>(w); c && !c->isEditable()) {
            for (int i = 0; i < c->count() && i < 20; ++i)
                add(c, QStringLiteral("item"), c->itemText(i));
        }
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
            for (int c = 0; c < v->model()->columnCount(); ++c)
                add(v, QStringLiteral("column"), v->model()->headerData(c, Qt::Horizontal).toString());
        }
        QList<QAction *> actions = w->actions();
        if (auto *t = qobject_cast<QToolButton *>(w); t && t->menu())
            actions += t->menu()->actions();
        for (QAction *a : std::as_const(actions)) {
            add(w, QStringLiteral("action"), a->text());
            if (a->menu()) {
                for (QAction *sub : a->menu()->actions())
                    add(w, QStringLiteral("action"), sub->text());
            }
        }
    }
    return out;
}

// Each text of the window with English in it, as "where: text (words)".
inline QStringList latinTextsOf(QWidget *window)
{
    QStringList out;
    for (const ShownText &t : textsOf(window)) {
        const QStringList words = latinWords(t.text);
        if (!words.isEmpty())
            out << t.where + QStringLiteral(": \"") + t.text + QStringLiteral("\" (") + words.join(' ') + QStringLiteral(")");
    }
    return out;
}

} // namespace screentexts
