#pragma once

#include "db/server_wait.h"
#include "ui/interaction.h"

#include <QCoreApplication>

#include <QList>
#include <QQueue>

#include <functional>

#include <gtest/gtest.h>

#include <optional>

// Answers the program's questions from a script and records what it was shown.
// Installed for the lifetime of the object. A message with an OK button alone
// needs no answer; a question, a file dialog or an input box that the script
// has no answer for fails the test at once, and answers the script still holds
// at its end (a question that never came) fail it too.
class ScriptedInteraction : public Interaction
{
public:
    ScriptedInteraction() { Interaction::install(this); }
    ~ScriptedInteraction() override
    {
        Interaction::install(nullptr);
        if (!answers.isEmpty())
            ADD_FAILURE() << answers.size() << " scripted answer(s) left: the question(s) never came";
        if (!fileNames.isEmpty())
            ADD_FAILURE() << fileNames.size() << " scripted file name(s) left: the file dialog(s) never came";
        if (!textAnswers.isEmpty())
            ADD_FAILURE() << textAnswers.size() << " scripted text answer(s) left: the input box(es) never came";
        if (!fileTypes.isEmpty())
            ADD_FAILURE() << fileTypes.size() << " scripted file type(s) left: the save dialog(s) never came";
        if (!printerChoices.isEmpty())
            ADD_FAILURE() << printerChoices.size() << " scripted printer(s) left: the print dialog(s) never came";
    }

    // Answers of questions, in order (a standard button, or the index of a custom one).
    QQueue<int> answers;
    // When set, answers every question that has no queued answer.
    std::optional<int> defaultAnswer;
    // Names chosen in file dialogs, in order; an empty name cancels the dialog.
    QQueue<QString> fileNames;
    // The types chosen in save dialogs that offer several (the filter's entry), in order;
    // none queued reports the type as unknown.
    QQueue<int> fileTypes;
    // Answers of input boxes, in order; an empty text cancels the box.
    QQueue<QString> textAnswers;
    QList<TextRequest> textRequests;

    QList<Message> messages;
    // Runs as each message is shown, before it is answered: what happens while it is open.
    std::function<void(const Message &)> onShow;
    QStringList openedDocuments;
    // What openDocument reports: false as on a desktop with no program for the file.
    bool documentsOpen = true;

    QStringList texts() const
    {
        QStringList out;
        for (const auto &m : messages)
            out << m.text;
        return out;
    }

    int showMessage(QWidget *, const Message &message) override
    {
        messages << message;
        if (onShow)
            onShow(message);
        if (!answers.isEmpty())
            return answers.dequeue();
        const bool question = message.customButtons.size() > 1
                              || (message.buttons != QMessageBox::Ok && message.buttons != QMessageBox::NoButton);
        if (!question)
            return message.customButtons.isEmpty() ? int(QMessageBox::Ok) : 0;
        if (defaultAnswer)
            return *defaultAnswer;
        ADD_FAILURE() << "A question the test did not answer: " << message.text.toStdString();
        return message.customButtons.isEmpty() ? int(QMessageBox::Cancel) : int(message.customButtons.size() - 1);
    }
    QString chooseOpenFile(QWidget *, const FileRequest &request) override
    {
        openRequests << request;
        return nextFile(request);
    }
    QString chooseSaveFile(QWidget *, const FileRequest &request) override
    {
        saveRequests << request;
        return nextFile(request);
    }
    SaveChoice chooseSaveFileOfType(QWidget *, const FileRequest &request) override
    {
        saveRequests << request;
        const QString path = nextFile(request);
        return {path, fileTypes.isEmpty() ? -1 : fileTypes.dequeue()};
    }
    QString chooseDirectory(QWidget *, const FileRequest &request) override { return nextFile(request); }
    bool openDocument(const QString &path) override
    {
        openedDocuments << path;
        return documentsOpen;
    }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        startedPrograms << (QStringList{program} + arguments);
        return programsStart;
    }
    std::optional<PrinterChoice> choosePrinter(QWidget *, const QString &title) override
    {
        printDialogs << title;
        if (printerChoices.isEmpty()) {
            ADD_FAILURE() << "A print dialog the test did not answer: " << title.toStdString();
            return std::nullopt;
        }
        return printerChoices.dequeue();
    }
    // The programs started on documents, each as its program and arguments.
    QList<QStringList> startedPrograms;
    // What startProgram reports.
    bool programsStart = true;
    // The answers of print dialogs, in order; an empty one cancels the dialog.
    QQueue<std::optional<PrinterChoice>> printerChoices;
    QStringList printDialogs;

    QString askText(QWidget *, const TextRequest &request) override
    {
        textRequests << request;
        if (textAnswers.isEmpty()) {
            ADD_FAILURE() << "An input box the test did not answer: " << request.prompt.toStdString();
            return {};
        }
        return textAnswers.dequeue();
    }

    // What the save and open dialogs were asked with.
    QList<FileRequest> saveRequests;
    QList<FileRequest> openRequests;

    void playSound(const QString &file) override { sounds << file; }

    // A call to a server still unanswered after a short while: recorded, then waited for
    // with the event loop running (timers fire, as in the windows kept painted). `onServerWait`
    // runs first: a test may stop waiting there (wait.cancel(), the clerk's "Прекъсни").
    void waitForServer(fb::ServerWait &wait) override
    {
        serverWaits << wait.kind();
        if (onServerWait)
            onServerWait(wait);
        while (!wait.waitFinished(20))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    QList<fb::ServerWait::Kind> serverWaits;
    std::function<void(fb::ServerWait &)> onServerWait;
    // The sounds played, in order (an empty name: the beep).
    QStringList sounds;

private:
    QString nextFile(const FileRequest &request)
    {
        if (fileNames.isEmpty()) {
            ADD_FAILURE() << "A file dialog the test did not answer: " << request.title.toStdString();
            return {};
        }
        return fileNames.dequeue();
    }
};
