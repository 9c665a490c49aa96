/*
 * Shows the settings overview: four entries on the left, and on the right a read-only table for
 * the selected one. Changing the selection rebuilds the table from the database through
 * AdministrationStore, and activating an entry opens its editor and then rebuilds the table again.
 * The position of an entry in the left list is its identity, shared by the constructor,
 * RefreshRightPane and LvMainDblClick. ShowGeneralSettings covers the first load with the shared
 * wait form, which is hidden once the window appears.
 */
#include "frm_owner.h"

#include "admin_store.h"
#include "administration.h"
#include "auth/frm_users.h"
#include "data/datam.h"
#include "frm_props.h"
#include "frm_reg.h"
#include "ui/form_pieces.h"
#include "ui/wait_forms.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Makes a tree widget behave as a flat table. With edit triggers off, a double click cannot start
// editing a cell and is left to the activation handler.
QTreeWidget *reportList(QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

void setColumns(QTreeWidget *list, const QList<QPair<QString, int>> &columns)
{
    QStringList labels;
    for (const auto &c : columns)
        labels << c.first;
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(labels);
    for (int i = 0; i < columns.size(); ++i)
        list->setColumnWidth(i, columns[i].second);
}

// Text of spaces alone counts as missing; other text is returned as it is, with its outer spaces
// kept.
QString orNone(const QString &text, const char *none)
{
    return text.trimmed().isEmpty() ? QString::fromUtf8(none) : text;
}

} // namespace

TfrmOwnerF::TfrmOwnerF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Регистрация и конфигуриране "));
    editMunicipality = [](QWidget *p) { EditMunicipality(p); };
    showUsers = [](QWidget *p) { ShowUsers(p); };
    editBaseParameters = [](QWidget *p) { EditBaseParameters(p); };

    auto *layout = new QHBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    LvMain = reportList(splitter);
    setColumns(LvMain, {{QStringLiteral("Номенклатура"), 120}, {QStringLiteral("Описание"), 150}});
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_DirHomeIcon, QStyle::SP_FileDialogDetailedView,
                                              QStyle::SP_FileDialogListView, QStyle::SP_DialogCloseButton};
    // Pictures and entries are matched by index, and that index is also the number tested when an
    // entry is shown or opened. Reordering a row here means changing RefreshRightPane and
    // LvMainDblClick too.
    const char *entries[][2] = {{"Община", "Данни за общината"},
                                {"Потребители", "Потребители и права"},
                                {"Базови параметри", "Базови параметри на функционалност"},
                                {"Изход", "Изход от модула"}};
    for (int i = 0; i < 4; ++i) {
        auto *item = new QTreeWidgetItem(LvMain, {QString::fromUtf8(entries[i][0]), QString::fromUtf8(entries[i][1])});
        item->setIcon(0, style()->standardIcon(pictures[i]));
    }
    LV = reportList(splitter);
    splitter->addWidget(LvMain);
    splitter->addWidget(LV);
    // Gives extra width to the right pane (index 1) when the window is enlarged.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({290, 470});
    layout->addWidget(splitter);
    resize(760, 360);

    connect(LvMain, &QTreeWidget::currentItemChanged, this, [this] { RefreshRightPane(); });
    connect(LvMain, &QTreeWidget::itemActivated, this, [this] { LvMainDblClick(); });
    // Comes last on purpose: selecting the first entry fires the connection above, which fills the
    // right pane and so needs LV to exist. The database is therefore read while the window is
    // still being constructed.
    LvMain->setCurrentItem(LvMain->topLevelItem(0));
}

void TfrmOwnerF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    LvMain->setFocus();
    // The overview is filled by now, so the wait form gives way to it; the pointer is null when
    // the program has no such form.
    if (FrmWaitF)
        FrmWaitF->hide();
}

void TfrmOwnerF::RefreshRightPane()
{
    const int entry = LvMain->indexOfTopLevelItem(LvMain->currentItem());
    // No current entry gives -1 and the exit entry is 3; both leave the right pane as it was.
    if (entry < 0 || entry > 2)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LV->clear();
    // Drops the old columns, because the views differ: the users have three, the other two views
    // have two.
    LV->setColumnCount(0);
    if (entry == 0)
        showMunicipality();
    else if (entry == 1)
        showUsersList();
    else
        showParameters();
    // Skipped when the read failed or found no rows, as there is nothing to select.
    if (!LV->currentItem() && LV->topLevelItemCount() > 0)
        LV->setCurrentItem(LV->topLevelItem(0));
    // Must pair with the override above on every path, which is why the show functions return here
    // even when their read fails.
    QApplication::restoreOverrideCursor();
}

void TfrmOwnerF::showMunicipality()
{
    setColumns(LV, {{QStringLiteral("Параметър"), 180}, {QStringLiteral("Стойност"), 200}});
    QList<QPair<QString, QString>> values;
    // On failure the headings stay with no rows under them, so no placeholder is mistaken for
    // stored data.
    if (!guarded([&] { values = AdministrationStore(Datam->db).cfgOverview(); }))
        return;
    const char *captions[] = {"Община", "Област", "Община", "Населено място", "Бул./Ул. N:", "Отдел/дирекция", "Кмет",
                              "Началник отдел/дирекция", "Данъчен номер", "Булстат"};
    // All ten rows appear whatever the store returns. With four values, rows 0 to 3 show them and
    // rows 4 to 9 get the placeholder. Values are matched by position, so the captions must keep
    // the order of cfgOverview.
    for (int i = 0; i < 10; ++i) {
        const QString value = i < values.size() ? values[i].second : QString();
        auto *item = new QTreeWidgetItem(LV, {QString::fromUtf8(captions[i]),
                                              orNone(value, i < 3 ? "<Невъведено>" : "<Невъведен>")});
        if (i == 0)
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirHomeIcon));
    }
}

void TfrmOwnerF::showUsersList()
{
    setColumns(LV, {{QStringLiteral("Логическо име"), 100}, {QStringLiteral("Ниво на достъп"), 200},
                    {QStringLiteral("Пълно име"), 200}});
    QList<UserOverviewRow> users;
    if (!guarded([&] { users = AdministrationStore(Datam->db).users(); }))
        return;
    for (const UserOverviewRow &u : std::as_const(users))
        new QTreeWidgetItem(LV, {orNone(u.shortName, "<Невъведено>"), orNone(u.levelName, "<Неизбрана>"),
                                 orNone(u.name, "<Невъведено>")});
}

void TfrmOwnerF::showParameters()
{
    setColumns(LV, {{QStringLiteral("Статус"), 50}, {QStringLiteral("Базов параметър"), 400}});
    PropsRecord p;
    if (!guarded([&] { p = AdministrationStore(Datam->db).readProps(); }))
        return;
    // Each flag is paired with its caption in one place, so rows can be moved freely. Any value
    // other than zero is shown as yes.
    const QList<QPair<int, const char *>> rows = {
        {p.hasScannedDocs, "Използване на скенер за цифровизиране на документи към регистъра"},
        {p.hasReqNeeded, "Използване на вх/изх. деловоден регистър за заявления"},
        {p.hasRemoteLocationUsed, "Използване отдалечен деловоден регистър за заявления"},
        {p.hasWeb, "Използване на достъп до публична част от регистъра чрез Intranet,Internet"},
        {p.hasInternalN_in, "Използване на вътрешно номериране на входящи заявления"}};
    for (const auto &[value, text] : rows) {
        auto *item = new QTreeWidgetItem(LV, {value != 0 ? QStringLiteral("ДА") : QStringLiteral("НЕ"),
                                              QString::fromUtf8(text)});
        item->setIcon(0, style()->standardIcon(value != 0 ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogNoButton));
    }
}

void TfrmOwnerF::LvMainDblClick()
{
    QTreeWidgetItem *current = LvMain->currentItem();
    // With no entry really selected, the first one is selected instead and nothing opens, so no
    // editor appears that the user did not choose.
    if (!current || !current->isSelected()) {
        LvMain->setCurrentItem(LvMain->topLevelItem(0));
        return;
    }
    switch (LvMain->indexOfTopLevelItem(current)) {
    case 0:
        editMunicipality(this);
        break;
    case 1:
        showUsers(this);
        break;
    case 2:
        editBaseParameters(this);
        break;
    default:
        // The exit entry closes the window as accepted and returns, skipping the refresh below.
        accept();
        return;
    }
    // The selection has not changed, so no signal would redraw the pane; this shows what the
    // editor saved. A replacement for an editor function should return only when editing is over,
    // or the old data is read.
    RefreshRightPane();
}

void ShowGeneralSettings(QWidget *parent)
{
    if (FrmWaitF) {
        FrmWaitF->show();
        // Lets the wait form paint itself before the constructor below starts reading the database
        // and keeps the event loop from running.
        QApplication::processEvents();
    }
    TfrmOwnerF form(parent);
    form.exec();
    // Normally showEvent has hidden it already; this makes sure it is not left on screen after the
    // window closes.
    if (FrmWaitF)
        FrmWaitF->hide();
}
