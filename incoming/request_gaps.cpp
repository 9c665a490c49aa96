#include "request_gaps.h"

#include "db/query.h"

#include <QApplication>
#include <QStyle>

namespace requestgaps {

namespace {

const char kGaps[] = "Select KV_REQUEST_GAPS(:pRuniq) as RGAPS from rdb$database";

struct GapText
{
    Gap gap;
    const char *text;
    int section; // the request card's section
};

// In the order of the card's sections.
const GapText kGapTexts[] = {
    {Operator, "лице, извършващо дейността", 0},
    {Object, "обект", 2},
    {Documents, "документи за прилагане, отбелязани като представени", 3},
    {Fee, "платена такса", 5},
};

constexpr int kAllGaps = Operator | Object | Documents | Fee;

} // namespace

int read(fb::Database &db, int runiq)
{
    fb::ReadScope tr(db);
    fb::Query q(tr, kGaps);
    q.bind(QStringLiteral("pRuniq"), runiq);
    return q.execFirst() ? q.toInt(QStringLiteral("RGAPS")) : 0;
}

QStringList statements()
{
    return {QString::fromUtf8(kGaps)};
}

QStringList missing(int gaps)
{
    QStringList out;
    for (const GapText &g : kGapTexts) {
        if (gaps & g.gap)
            out << QString::fromUtf8(g.text);
    }
    return out;
}

QString toolTip(int gaps)
{
    const QStringList what = missing(gaps);
    return what.isEmpty() ? QString() : QStringLiteral("Липсва: ") + what.join(QStringLiteral("; "));
}

grid::GridColumn column()
{
    grid::GridColumn c{.field = QStringLiteral("RGAPS"), .title = QStringLiteral("Пълнота"), .width = 90};
    const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    c.valueTexts.insert(QStringLiteral("0"), QString());
    for (int gaps = 1; gaps <= kAllGaps; ++gaps) {
        const QString key = QString::number(gaps);
        c.valueTexts.insert(key, QStringLiteral("непълно"));
        c.icons.insert(key, warning);
        c.toolTips.insert(key, toolTip(gaps));
    }
    return c;
}

QList<int> sections(int gaps)
{
    QList<int> out;
    for (const GapText &g : kGapTexts) {
        if (gaps & g.gap)
            out << g.section;
    }
    return out;
}

QString sectionToolTip(int gaps, int section)
{
    for (const GapText &g : kGapTexts) {
        if (g.section == section && (gaps & g.gap))
            return QStringLiteral("Липсва: ") + QString::fromUtf8(g.text);
    }
    return {};
}

std::optional<int> firstSection(int gaps)
{
    const QList<int> lacking = sections(gaps);
    return lacking.isEmpty() ? std::nullopt : std::optional<int>(lacking.first());
}

} // namespace requestgaps
