#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace fb {
class ServerWait;
}

// The one seam through which the program asks the user something or hands a file
// to the desktop: message boxes, file dialogs, "open this document" and the wait for a
// database server that is slow to answer. The
// program uses the desktop implementation; tests install a scripted one, so that
// no test ever waits on a modal window.
class Interaction
{
public:
    struct Message
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        // Custom button captions, for message forms with buttons of their own; when
        // present the answer is the index of the pressed caption.
        QStringList customButtons;
    };

    struct FileRequest
    {
        QString title;
        QString directory;
        QString filter;
        QString defaultSuffix;
    };

    // A save dialog's answer: the name and the type chosen among the filter's entries.
    struct SaveChoice
    {
        QString path;  // empty: cancelled
        int type = -1; // the chosen entry of the ";;"-separated filter; -1 when unknown
    };

    // The printer and the settings a print dialog was answered with.
    struct PrinterChoice
    {
        QString printer;  // the print system's name of the printer
        int copies = 1;
        QString pages;    // "1-3,5"; empty for every page
        bool bothSides = false;
    };

    // A one-line text question (an input box).
    struct TextRequest
    {
        QString title;
        QString prompt;
        QString text; // the answer offered at first
    };

    virtual ~Interaction() = default;

    // Returns the pressed standard button, or the index of the custom button.
    virtual int showMessage(QWidget *parent, const Message &message) = 0;
    // An empty name means "cancelled".
    virtual QString chooseOpenFile(QWidget *parent, const FileRequest &request) = 0;
    virtual QString chooseSaveFile(QWidget *parent, const FileRequest &request) = 0;
    // A save dialog whose filter offers several types, and which of them was chosen.
    virtual SaveChoice chooseSaveFileOfType(QWidget *parent, const FileRequest &request) = 0;
    virtual QString chooseDirectory(QWidget *parent, const FileRequest &request) = 0;
    // Opens a generated document (or any file, or a folder) with the desktop's program for
    // it; false when the desktop has none or it could not start.
    virtual bool openDocument(const QString &path) = 0;
    // Starts a program of this computer on a document and does not wait for it (the word
    // processor that opens what the desktop cannot); false when it cannot start.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // The print dialog; empty when the clerk cancelled it.
    virtual std::optional<PrinterChoice> choosePrinter(QWidget *parent, const QString &title) = 0;
    // The typed text; empty when the user cancelled.
    virtual QString askText(QWidget *parent, const TextRequest &request) = 0;
    // A sound that tells the user something ended, without waiting for it: the file when
    // it can be played, else the system's beep (an empty name asks for the beep).
    virtual void playSound(const QString &file) = 0;
    // A call to the database server is still unanswered after a short while: returns when
    // it has finished; meanwhile the windows are kept painted and the clerk may stop waiting.
    virtual void waitForServer(fb::ServerWait &wait) = 0;

    // The implementation in force; the desktop one unless a test installed another.
    static Interaction &current();
    // Installs an implementation (not owned); nullptr restores the desktop one.
    static void install(Interaction *interaction);
};

// The desktop's real dialogs.
class DesktopInteraction : public Interaction
{
public:
    int showMessage(QWidget *parent, const Message &message) override;
    QString chooseOpenFile(QWidget *parent, const FileRequest &request) override;
    QString chooseSaveFile(QWidget *parent, const FileRequest &request) override;
    SaveChoice chooseSaveFileOfType(QWidget *parent, const FileRequest &request) override;
    QString chooseDirectory(QWidget *parent, const FileRequest &request) override;
    bool openDocument(const QString &path) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    std::optional<PrinterChoice> choosePrinter(QWidget *parent, const QString &title) override;
    QString askText(QWidget *parent, const TextRequest &request) override;
    void playSound(const QString &file) override;
    void waitForServer(fb::ServerWait &wait) override;
};

// The windows' waits for a database server go through the seam from now on (each
// program's main, once, on its windows' thread).
void InstallServerWaitPresenter();
