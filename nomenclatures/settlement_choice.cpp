/*
 * Keeps a region combo and a settlement combo in step for an address form. A change of region
 * reloads the settlements through the caller's statement, and a change of settlement refreshes the
 * prefix label. load must come before any choice, since without a database the settlement list is
 * only emptied.
 */
#include "settlement_choice.h"

#include "data/datam.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "widgets/lookup_combo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

SettlementChoice::SettlementChoice(QFormLayout *form, QWidget *parent, const QString &regionCaption,
                                   const QString &nasmeCaption, Statements statements)
    : QObject(parent)
    , m_statements(std::move(statements))
{
    cbRegion = new widgets::LookupCombo(parent);
    form->addRow(regionCaption, cbRegion);
    cbNasme = new widgets::LookupCombo(parent);
    lblPrefix = new QLabel(parent);
    auto *row = new QHBoxLayout;
    row->addWidget(lblPrefix);
    row->addWidget(cbNasme, 1);
    form->addRow(nasmeCaption, row);
    connect(cbRegion, &widgets::LookupCombo::keyChanged, this, &SettlementChoice::loadSettlements);
    // An empty prefix takes no room, so the list lines up with the fields above it.
    lblPrefix->hide();
    connect(cbNasme, &widgets::LookupCombo::keyChanged, this, &SettlementChoice::showPrefix);
}

void SettlementChoice::showPrefix()
{
    // Column 1 is the prefix, because settlementColumns starts with the name.
    lblPrefix->setText(cbNasme->keyValue().isValid() ? cbNasme->shownText(1) : QString());
    lblPrefix->setVisible(!lblPrefix->text().isEmpty());
}

void SettlementChoice::load(fb::Database &db)
{
    // Only the address is kept, for reloading the settlements later, so db must outlive the use of
    // this object.
    m_db = &db;
    cbRegion->load(db, m_statements.regions, QStringLiteral("REGIONCODE"), {QStringLiteral("REGIONNAME")});
}

void SettlementChoice::loadSettlements()
{
    const QString code = region();
    if (!m_db || code.isEmpty()) {
        cbNasme->setRows({});
        showPrefix();
        return;
    }
    guarded([&] {
        cbNasme->load(*m_db, m_statements.settlements, QStringLiteral("NASMECODE"), m_statements.settlementColumns,
                      {{m_statements.regionParameter, code}});
    });
    showPrefix();
}

void SettlementChoice::choose(const QString &regionCode, const QString &nasmeCode)
{
    cbRegion->setKeyValue(regionCode.trimmed());
    // Called directly, so that the list is the new region's before nasmeCode is looked up in it,
    // whether or not setting the region signalled a change.
    loadSettlements();
    cbNasme->setKeyValue(nasmeCode.trimmed());
}

void SettlementChoice::chooseDefaults()
{
    choose(Datam->DefaultRegionCode, Datam->DefaultNasmeCode);
}

QString SettlementChoice::region() const
{
    return cbRegion->keyValue().toString().trimmed();
}

QString SettlementChoice::nasme() const
{
    return cbNasme->keyValue().toString().trimmed();
}
