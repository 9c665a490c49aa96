#pragma once

#include "oman_info_store.h"
#include "recent_texts.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTreeWidget>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TChildThread;

// "Търсене на лица извършващи дейност": operators looked up by tax number or
// EGN, BULSTAT or part of the name, in the background while the clerk types;
// the list saved as text and the annual fees of the chosen operator shown.
class TfrmSrchOmanF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSrchOmanF(QWidget *parent = nullptr);
    ~TfrmSrchOmanF() override;

    QComboBox *cbType = nullptr;
    QComboBox *cbText = nullptr;
    QPushButton *btnStart = nullptr;
    QPushButton *btnStop = nullptr;
    QAction *sbExit = nullptr;
    QAction *sbSave = nullptr;
    QAction *sbAgain = nullptr;
    QAction *sbFees = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuSaveAs = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuGridLines = nullptr;
    QAction *mnuHotTrack = nullptr;
    QAction *mnuRowSelect = nullptr;
    QAction *mnuSound = nullptr;     // the sound at the end of a search, on or off
    QAction *mnuSoundFile = nullptr; // the sound's file
    QTreeWidget *lvResult = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *pbSearch = nullptr;

    bool isSearching() const;
    // The operator Id of each row, in the list's order.
    QList<int> foundIds() const;
    const RecentTexts &recent() const { return m_recent; }

    // The titles of the result list's columns.
    static QStringList columnTitles();

private:
    void btnStartClick();
    void btnStopClick();
    void textEdited(const QString &text);
    void startSearch(bool remember);
    void rowsFound(const QList<OmanFoundRow> &rows);
    void searchFinished(int count, bool stopped, const QString &error);
    void sbFeesClick();
    void saveClick();
    void saveAsClick();
    void writeBlock(const QString &path, bool append);
    void headerClicked(int column);
    void updateActions();
    // The drop-down shows the recent texts as they are now, the typed text kept.
    void showRecentTexts();
    void mnuSoundFileClick();
    void readSettings();
    void writeSettings();

    TChildThread *m_search = nullptr;
    RecentTexts m_recent;
    QElapsedTimer m_elapsed;
    QString m_lastFile;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    OmanSearchType m_searchedType = OmanSearchType::Dnom;
    bool m_hasPlaySound = false;
    QString m_soundFile;
};
