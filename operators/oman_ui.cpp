#include "oman_ui.h"

#include "data/datam.h"
#include "util/messages.h"
#include "widgets/lookup_combo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace oman {

namespace {

const char kRegions[] = "Select * from Regions";
const char kSettlements[] =
    "Select * from Eknm Where cObl=:REgionCode and NasmeCode like '_____'\nOrder by NasmeName";

} // namespace

AddressLists::AddressLists(QFormLayout *form, QWidget *parent, const QString &regionCaption,
                           const QString &nasmeCaption)
    : QObject(parent)
{
    cbRegion = new widgets::LookupCombo(parent);
    form->addRow(regionCaption, cbRegion);
    cbNasme = new widgets::LookupCombo(parent);
    lblPrefix = new QLabel(parent);
    auto *row = new QHBoxLayout;
    row->addWidget(lblPrefix);
    row->addWidget(cbNasme, 1);
    form->addRow(nasmeCaption, row);
    connect(cbRegion, &widgets::LookupCombo::keyChanged, this, &AddressLists::loadSettlements);
    connect(cbNasme, &widgets::LookupCombo::keyChanged, this, [this] { lblPrefix->setText(cbNasme->shownText(1)); });
}

void AddressLists::load(fb::Transaction &tr)
{
    m_tr = &tr;
    cbRegion->load(tr, QString::fromLatin1(kRegions), QStringLiteral("REGIONCODE"), {QStringLiteral("REGIONNAME")});
}

void AddressLists::loadSettlements()
{
    const QString code = region();
    if (!m_tr || code.isEmpty()) {
        cbNasme->setRows({});
        return;
    }
    try {
        cbNasme->load(*m_tr, QString::fromLatin1(kSettlements), QStringLiteral("NASMECODE"),
                      {QStringLiteral("NASMENAME"), QStringLiteral("NASMEPREFIX")},
                      {{QStringLiteral("REgionCode"), code}});
    } catch (const fb::Error &e) {
        ShowError(e.message());
    }
}

void AddressLists::choose(const QString &regionCode, const QString &nasmeCode)
{
    cbRegion->setKeyValue(regionCode.trimmed());
    loadSettlements();
    cbNasme->setKeyValue(nasmeCode.trimmed());
}

void AddressLists::chooseDefaults()
{
    choose(Datam->DefaultRegionCode, Datam->DefaultNasmeCode);
}

QString AddressLists::region() const
{
    return cbRegion->keyValue().toString().trimmed();
}

QString AddressLists::nasme() const
{
    return cbNasme->keyValue().toString().trimmed();
}

int postalCode(const QLineEdit *edit)
{
    return edit->text().trimmed().toInt();
}

bool passes(const QList<FieldCheck> &checks)
{
    for (const FieldCheck &c : checks) {
        if (c.failed) {
            ShowError(QString::fromUtf8(c.message));
            c.field->setFocus();
            return false;
        }
    }
    return true;
}

} // namespace oman
