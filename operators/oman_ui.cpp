/*
 * Builds the pieces that the operator and manager windows have in common: the address lists, the
 * contact rows, the labels under a register's grid, the register menu and the jump to a searched
 * operator. The builders create the widgets and hand back pointers, while reading the fields and
 * connecting the actions is left to the caller. GridDetails needs addTo before show or text has a
 * label to work with, and show has to be called again after each change of the current row,
 * because nothing here listens to the grid.
 */
#include "oman_ui.h"

#include "data/datam.h"
#include "grid/grid_view.h"
#include "operators.h"
#include "util/messages.h"
#include "widgets/lookup_combo.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

namespace oman {

namespace {

const char kRegions[] = "Select * from Regions";
// The five underscores let through only codes of exactly five characters. The parameter name has
// to stay the same as the one handed to SettlementChoice below.
const char kSettlements[] =
    "Select * from Eknm Where cObl=:REgionCode and NasmeCode like '_____'\nOrder by NasmeName";

} // namespace

AddressLists::AddressLists(QFormLayout *form, QWidget *parent, const QString &regionCaption,
                           const QString &nasmeCaption)
    : SettlementChoice(form, parent, regionCaption, nasmeCaption,
                       {QString::fromUtf8(kRegions), QString::fromUtf8(kSettlements), QStringLiteral("REgionCode"),
                        {QStringLiteral("NASMENAME"), QStringLiteral("NASMEPREFIX")}})
{
}

ContactEdits addContactRows(QFormLayout *form, QWidget *parent)
{
    const ContactEdits edits{MaxLengthEdit(20, parent), MaxLengthEdit(30, parent), MaxLengthEdit(30, parent)};
    form->addRow(QStringLiteral("Тел."), edits.phone);
    form->addRow(QStringLiteral("Факс"), edits.fax);
    form->addRow(QStringLiteral("Ел. поща"), edits.email);
    return edits;
}

int postalCode(const QLineEdit *edit)
{
    // toInt gives 0 for anything that is not a whole number, so " 1000 " becomes 1000, while an
    // empty field and "10a0" both become 0.
    return edit->text().trimmed().toInt();
}

void GridDetails::addTo(QBoxLayout *layout, QWidget *parent,
                        const QList<QPair<const char *, const char *>> &fieldsAndTitles)
{
    auto *details = new QFormLayout;
    for (const auto &[field, title] : fieldsAndTitles) {
        auto *value = new QLabel(parent);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        details->addRow(QString::fromUtf8(title), value);
        // The column name is the key: a column listed twice would leave its first label on the
        // form but never filled.
        m_labels.insert(QString::fromLatin1(field), value);
    }
    layout->addLayout(details);
}

void GridDetails::show(const grid::GridView *grid)
{
    // Without a current row the labels are cleared, so that the values of an earlier row do not
    // linger.
    const bool any = grid->currentRow() >= 0;
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        it.value()->setText(any ? grid->currentValue(it.key()).toString().trimmed() : QString());
}

QString GridDetails::text(const QString &field) const
{
    // A column that was never added gives a null label and so an empty text.
    const QLabel *label = m_labels.value(field);
    return label ? label->text() : QString();
}

RegisterMenu addRegisterMenu(QMenuBar *menu)
{
    QMenu *reg = menu->addMenu(QStringLiteral("Регистър"));
    RegisterMenu m;
    m.mnuNew = AddAction(reg, QStringLiteral("Нов"));
    m.mnuEdit = AddAction(reg, QStringLiteral("Редакция"));
    m.mnuDelete = AddAction(reg, QStringLiteral("Премахни"));
    m.mnuExit = AddAction(reg, QStringLiteral("Изход"));
    m.mnuSearch = AddAction(menu->addMenu(QStringLiteral("Търси")), QStringLiteral("Търси лице от регистъра"));
    m.mnuManagers = AddAction(menu->addMenu(QStringLiteral("Представителство")),
                     QStringLiteral("Лица към търговеца - представителство"));
    return m;
}

void locateSearchedOperator(grid::GridView *grid)
{
    const std::optional<int> id = SearchOmanager();
    // A cancelled search and an Id of 0 or less leave the grid as it is, without a message.
    if (!id || *id <= 0)
        return;
    if (!grid->locate(*id))
        ShowWarning(QStringLiteral("Не намирам търсеното от Вас лице в регистъра на лицата управляващи дейността"));
}

} // namespace oman
