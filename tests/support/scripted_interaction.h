#pragma once

#include "ui/interaction.h"

#include <QList>
#include <QQueue>

// Answers the program's questions from a script and records what it was shown.
// Installed for the lifetime of the object.
class ScriptedInteraction : public Interaction
{
public:
    ScriptedInteraction() { Interaction::install(this); }
    ~ScriptedInteraction() override { Interaction::install(nullptr); }

    // Answers are taken in order; a question with none queued gets defaultAnswer.
    QQueue<int> answers;
    int defaultAnswer = QMessageBox::Ok;
    QQueue<QString> fileNames;
    // Answers of input boxes, in order; none queued answers as a cancel (empty).
    QQueue<QString> textAnswers;
    QList<TextRequest> textRequests;

    QList<Message> messages;
    QStringList openedDocuments;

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
        return answers.isEmpty() ? defaultAnswer : answers.dequeue();
    }
    QString chooseOpenFile(QWidget *, const FileRequest &) override { return nextFile(); }
    QString chooseSaveFile(QWidget *, const FileRequest &) override { return nextFile(); }
    QString chooseDirectory(QWidget *, const FileRequest &) override { return nextFile(); }
    bool openDocument(const QString &path) override
    {
        openedDocuments << path;
        return true;
    }

    QString askText(QWidget *, const TextRequest &request) override
    {
        textRequests << request;
        return textAnswers.isEmpty() ? QString() : textAnswers.dequeue();
    }

private:
    QString nextFile() { return fileNames.isEmpty() ? QString() : fileNames.dequeue(); }
};
