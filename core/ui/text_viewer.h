#pragma once

#include <QDialog>
#include <QStringList>

class QAction;
class QMenu;
class QPrinter;
class QTableView;
class QTextEdit;
class QToolButton;

// Shows a text file, read-only or for editing, in the text viewer; nothing
// happens when the file does not exist.
void ShowTextFile(const QString &fileName, bool readOnly, bool maximized);

// "Печат" of a list on screen: the list written as a text table into Report.txt among
// the generated documents, then shown in the viewer; a warning when the list is empty,
// the reason when the file cannot be written.
void ShowListAsText(const QTableView &list);

// Shows the lines in the text viewer; when the user presses "&Запис като" the
// lines are replaced by the edited text and the result is true.
bool EditTextLines(QStringList &lines, const QString &caption, bool readOnly, bool maximized);

// The text viewer: a monospace editor with saving to a file, printing and a
// font for the selection.
class TfrmTextViewer : public QDialog
{
    Q_OBJECT
public:
    // What the toolbar's "&Запис като" does: save to a file, or hand the edited
    // lines back to the caller.
    enum class SaveAsMode { ToFile, ReturnLines };

    explicit TfrmTextViewer(QWidget *parent = nullptr);

    void setSaveAsMode(SaveAsMode mode);
    void setReadOnly(bool readOnly);
    // Loads a file (UTF-8, or Windows-1251 when it is not valid UTF-8).
    bool loadFile(const QString &fileName);
    void setLines(const QStringList &lines);
    QStringList lines() const;
    // The caret at the start and the text marked as not changed.
    void resetCaret();
    // The name the text was last saved under.
    QString savedFileName() const { return m_fileName; }

    // The commands, callable directly by code that already has their input.
    bool saveToFile(const QString &fileName);
    bool printLines(QPrinter &printer);
    void applyFont(const QFont &font);

private:
    void buildMenus();
    void buildToolbar(QWidget *toolbar);

    void Save1Click();
    void Print1Click();
    void Font1Click();
    void sbSaveAsClick();
    void ReEditorContextMenu(const QPoint &position);

    QTextEdit *ReEditor = nullptr;
    QToolButton *sbExit = nullptr;
    QToolButton *sbSaveAs = nullptr;
    QToolButton *sbPrn = nullptr;
    QMenu *contextMenu = nullptr;
    SaveAsMode m_saveAsMode = SaveAsMode::ToFile;
    QString m_fileName;
};
