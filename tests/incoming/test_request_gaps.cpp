// An application that lacks what its processing will ask for (operator, object, the
// documents to attach marked, a fee where a document is issued) is marked "непълно" in
// the processing and search lists, what it lacks in the tooltip, and its card opens at
// the first section that lacks something.

#include "incoming_fixture.h"

#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "incoming/frm_req_process.h"
#include "incoming/frm_req_to_work.h"
#include "incoming/frm_srch_req.h"
#include "incoming/request_filters.h"
#include "incoming/request_gaps.h"
#include "widgets/date_line_edit.h"

#include <QTreeWidget>

namespace {

const QDate kDay(2027, 1, 4);

class Gaps : public IncomingTest
{
protected:
    // A request with everything processing asks for: operator, applicant, object, its one
    // document to attach marked present, a fee.
    int addWhole(int runiq, int kind = 0)
    {
        addRequest(runiq, QStringLiteral("В-%1").arg(runiq), kDay, kind);
        exec(QStringLiteral("Update Request set Omanagers=%1, Manager=%2, Mobj_id=%3, KV_AttachLoaded=1 where Runiq=%4")
                 .arg(operatorId)
                 .arg(managerId)
                 .arg(objectId)
                 .arg(runiq));
        exec(QStringLiteral("Insert into AttachedDocs(Runiq,Name,DocExist) values(%1,'Скица',1)").arg(runiq));
        exec(QStringLiteral("Insert into AttachedTaxes(Runiq,Name,SumaPaid) values(%1,'Такса',10)").arg(runiq));
        return runiq;
    }
    int gaps(int runiq) { return requestgaps::read(datam->db, runiq); }

    // The shown text and the tooltip of the "Пълнота" cell of a request in a grid.
    std::pair<QString, QString> mark(grid::GridView *grid, int runiq)
    {
        EXPECT_TRUE(grid->locate(runiq)) << runiq;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->model()->columns().at(c).field != QStringLiteral("RGAPS"))
                continue;
            const QModelIndex index = grid->model()->index(grid->currentRow(), c);
            return {grid->model()->data(index, Qt::DisplayRole).toString(),
                    grid->model()->data(index, Qt::ToolTipRole).toString()};
        }
        ADD_FAILURE() << "no RGAPS column";
        return {};
    }
};

struct GapCase
{
    const char *what;
    const char *change; // %1 the request
    int gaps;
};

TEST_F(Gaps, TheDatabaseTellsWhatARequestLacks)
{
    execAll({"Insert into KindAttachDocs(Id,ObjVid_id,Name,ReqKind) values(1,0,'Скица',0)",
             "Insert into KindAttachDocs(Id,ObjVid_id,Name,ReqKind) values(2,1,'Договор',1)",
             "Insert into ObjVid(ID,Name) values(2,'Заведение')"});
    const GapCase cases[] = {
        {"complete", "", 0},
        {"no operator", "Update Request set Omanagers=null where Runiq=%1", requestgaps::Operator},
        {"operator 0 for none", "Update Request set Omanagers=0 where Runiq=%1", requestgaps::Operator},
        {"no object", "Update Request set Mobj_id=null where Runiq=%1", requestgaps::Object},
        {"a document not marked present", "Update AttachedDocs set DocExist=0 where Runiq=%1", requestgaps::Documents},
        {"the list never filled, the nomenclature has documents",
         "Delete from AttachedDocs where Runiq=%1; Update Request set KV_AttachLoaded=0 where Runiq=%1",
         requestgaps::Documents},
        {"the list emptied by the clerk", "Delete from AttachedDocs where Runiq=%1", 0},
        {"no fee", "Delete from AttachedTaxes where Runiq=%1", requestgaps::Fee},
        {"decided requests lack nothing",
         "Delete from AttachedTaxes where Runiq=%1; Update Request set Omanagers=null, ReqStatus=2 where Runiq=%1", 0},
    };
    int runiq = 100;
    for (const GapCase &c : cases) {
        SCOPED_TRACE(c.what);
        addWhole(++runiq);
        for (const QString &sql : QString::fromUtf8(c.change).arg(runiq).split(QStringLiteral("; "), Qt::SkipEmptyParts))
            exec(sql);
        EXPECT_EQ(gaps(runiq), c.gaps);
    }

    // Kinds that issue no document from the processing card ask for no fee; the
    // nomenclature counts only the documents of the request's kind and kind of object.
    addWhole(200, 6);
    exec(QStringLiteral("Delete from AttachedTaxes where Runiq=200"));
    EXPECT_EQ(gaps(200), 0) << "kind 6";
    addWhole(201, 1);
    execAll({"Delete from AttachedDocs where Runiq=201", "Update Request set KV_AttachLoaded=0 where Runiq=201"});
    EXPECT_EQ(gaps(201), requestgaps::Documents) << "'Договор' is for kind 1 and this kind of object";
    exec(QStringLiteral("Update Mobj set Vid=2 where Id=%1").arg(objectId));
    EXPECT_EQ(gaps(201), 0) << "not for a restaurant";

    // An entry interrupted after its header.
    addRequest(300, QStringLiteral("В-300"), kDay, 0);
    EXPECT_EQ(gaps(300), requestgaps::Operator | requestgaps::Object | requestgaps::Documents | requestgaps::Fee);
    EXPECT_EQ(gaps(999), 0) << "no such request";
}

// The work list and both searches mark an incomplete request and say in the tooltip
// what it lacks; a complete one is not marked.
TEST_F(Gaps, TheProcessingAndSearchListsMarkAnIncompleteRequest)
{
    addWhole(400);
    addWhole(401);
    exec(QStringLiteral("Update Request set Mobj_id=null where Runiq=401"));
    exec(QStringLiteral("Delete from AttachedTaxes where Runiq=401"));
    const QString tip = QStringLiteral("Липсва: обект; платена такса");

    const RequestFilter f = WaitingRequestsFilter({});
    TfrmReqToWorkF work(f.statement, f.description);
    EXPECT_EQ(work.grid->model()->columns().first().field, QStringLiteral("RGAPS"));
    EXPECT_EQ(mark(work.grid, 400), (std::pair<QString, QString>{QString(), QString()}));
    EXPECT_EQ(mark(work.grid, 401), (std::pair<QString, QString>{QStringLiteral("непълно"), tip}));

    TfrmSrchReqF chooser;
    chooser.Edit2->setText(kDay.toString(QStringLiteral("dd.MM.yyyy")));
    ASSERT_TRUE(chooser.search());
    EXPECT_EQ(mark(chooser.grid, 401), (std::pair<QString, QString>{QStringLiteral("непълно"), tip}));
    EXPECT_EQ(mark(chooser.grid, 400).first, QString());

    TfrmSrchRequestF removal;
    removal.edtEgn->setText(kValidEgn);
    ASSERT_TRUE(removal.search());
    EXPECT_EQ(mark(removal.grid, 401), (std::pair<QString, QString>{QStringLiteral("непълно"), tip}));

    // Decided, it is no longer marked.
    exec(QStringLiteral("Update Request set ReqStatus=3 where Runiq=401"));
    ASSERT_TRUE(chooser.search());
    EXPECT_EQ(mark(chooser.grid, 401).first, QString());
}

// The card, and the processing card, open at the first section the request lacks, and
// mark each such section; a complete request opens at the operator as before.
TEST_F(Gaps, TheCardOpensAtTheFirstSectionThatLacksSomething)
{
    addWhole(500);
    exec(QStringLiteral("Delete from AttachedTaxes where Runiq=500"));
    exec(QStringLiteral("Update AttachedDocs set DocExist=0 where Runiq=500"));
    const auto current = [](TfrmReqKind_0f &card) { return card.LvMain->indexOfTopLevelItem(card.LvMain->currentItem()); };
    const auto marked = [](TfrmReqKind_0f &card) {
        QList<int> out;
        for (int i = 0; i < card.LvMain->topLevelItemCount(); ++i)
            if (!card.LvMain->topLevelItem(i)->toolTip(0).isEmpty())
                out << i;
        return out;
    };
    {
        TfrmReqKind_0f card(500);
        EXPECT_EQ(current(card), int(TfrmReqKind_0f::DocumentsRow));
        EXPECT_EQ(marked(card), (QList<int>{TfrmReqKind_0f::DocumentsRow, TfrmReqKind_0f::FeesRow}));
        EXPECT_EQ(card.LvMain->topLevelItem(TfrmReqKind_0f::FeesRow)->toolTip(0), QStringLiteral("Липсва: платена такса"));
    }
    exec(QStringLiteral("Update AttachedDocs set DocExist=1 where Runiq=500"));
    {
        TfrmReqProcessf processing(500);
        EXPECT_EQ(current(processing), int(TfrmReqKind_0f::FeesRow));
        EXPECT_EQ(marked(processing), QList<int>{TfrmReqKind_0f::FeesRow});
    }
    exec(QStringLiteral("Insert into AttachedTaxes(Runiq,Name,SumaPaid) values(500,'Такса',10)"));
    TfrmReqKind_0f card(500);
    EXPECT_EQ(current(card), int(TfrmReqKind_0f::OperatorRow));
    EXPECT_TRUE(marked(card).isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
