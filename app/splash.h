#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QLabel;

// A few lines of text that scroll upwards, one pixel every 200 ms, wrapping
// round; shared by the splash and the about form.
class ScrollingLines : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollingLines(const QStringList &lines, QWidget *parent = nullptr);

    int firstLine() const { return m_first; }
    int pixelOffset() const { return m_offset; }
    int lineHeight() const;
    // One step of the scroll (what each timer tick does).
    void step();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_lines;
    int m_first = 0;
    int m_offset = 0;
    QTimer m_timer;
};

// The version texts shown at start and in the about form.
struct VersionTexts
{
    QString system;  // the operating system's name and version
    QString program; // "Version: a.b.c.d" of this build
    QString client;  // "Version: a.b.c.d" of the database client library, or empty
    static VersionTexts current();
};

QStringList productDescriptionLines();

// The header picture: the product's name in white bold on a coloured band, with
// a version label at its lower right.
class SplashHeader : public QWidget
{
public:
    explicit SplashHeader(const QString &version, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_version;
};

class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);
    ScrollingLines *lines() const { return m_lines; }

private:
    ScrollingLines *m_lines;
};

class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);
};

void ShowAbout(QWidget *parent);
