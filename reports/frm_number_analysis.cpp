/*
 * Two windows that examine the numbers given to documents of one kind in one year: one lists the
 * unused numbers, the other shows the highest number and the last one given. The base class makes
 * the year, the kind list, the progress bar and the result text, and each window adds its own
 * buttons. A press asks chosenKind, reads from m_store under guarded and then writes lines. The
 * listing lets events through while it writes, so m_running, m_stopRequested and m_closeRequested
 * keep what was pressed until the run can act on it.
 */
#include "frm_number_analysis.h"

#include "data/datam.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "widgets/lookup_combo.h"

#include <QApplication>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kNoDocuments = QStringLiteral("Няма въведени документи от този вид за избраната от Вас година");

// Lines are handed to the window in batches, so a long run stays responsive and quick.
constexpr int kLinesPerBatch = 200;

} // namespace

// The progress bar and the result text are created here but not laid out: each derived window adds
// them to m_layout after its own buttons.
NumberAnalysisDialog::NumberAnalysisDialog(const QString &hint, QWidget *parent)
    : QDialog(parent), m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Тест"));
    m_layout = new QVBoxLayout(this);

    auto *panel = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    lblHint = new QLabel(hint, this);
    lblHint->setWordWrap(true);
    panel->addWidget(picture, 0, Qt::AlignTop);
    panel->addWidget(lblHint, 1);
    m_layout->addLayout(panel);

    auto *form = new QFormLayout;
    edYear = new QSpinBox(this);
    // Any year of four digits: the window must not stop working after some decade.
    edYear->setRange(1900, 9999);
    edYear->setValue(QDate::currentDate().year());
    DblK = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral("Година"), edYear);
    form->addRow(QStringLiteral("Документ"), DblK);
    m_layout->addLayout(form);

    progressBar = new QProgressBar(this);
    // An idle bar. A range of 0 to 0 would make Qt show the moving busy indicator instead.
    progressBar->setRange(0, 1);
    progressBar->setValue(0);
    reResult = new QTextEdit(this);
    reResult->setAcceptRichText(false);
    reResult->setFont(QFont(QStringLiteral("Courier New"), 10));
    reResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The result of guarded is not used: the window opens even if the kinds could not be read, and
    // chosenKind then stops every run.
    guarded([this] {
        DblK->load(Datam->db, NumberAnalysisStore::kindsStatement(), QStringLiteral("ID"), {QStringLiteral("NAME")});
    });
    // Starts with no kind chosen, so that the clerk has to pick one.
    DblK->setKeyValue(QVariant());
    // Lines found for one year must not stand under another.
    connect(edYear, &QSpinBox::valueChanged, reResult, &QTextEdit::clear);
    resize(520, 460);
}

QStringList NumberAnalysisDialog::resultLines() const
{
    const QString text = reResult->toPlainText();
    // Splitting an empty text would give a list with one empty line, not an empty list.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Without a choice the clerk is told so and nothing comes back; callers return at once and leave
// the earlier result in place.
std::optional<int> NumberAnalysisDialog::chosenKind()
{
    const QVariant kind = DblK->keyValue();
    if (!kind.isValid() || kind.isNull()) {
        ShowInfo(QStringLiteral("Изберете вид на регистъра с издадени документи"));
        return std::nullopt;
    }
    return kind.toInt();
}

void NumberAnalysisDialog::addLine(const QString &line)
{
    // append starts a new paragraph, and line breaks inside the text give further lines, which the
    // batches of run() rely on.
    reResult->append(line);
}

// --- TfrmListNPf ----------------------------------------------------------------

TfrmListNPf::TfrmListNPf(QWidget *parent)
    : NumberAnalysisDialog(QStringLiteral("Изберете година и вид на издадени документи за анализ на пропуснати номера "),
                           parent)
{
    btnStart = new QPushButton(QStringLiteral("Старт"), this);
    btnStop = new QPushButton(QStringLiteral("Стоп"), this);
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnStart);
    buttons->addWidget(btnStop);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    m_layout->addLayout(buttons);
    m_layout->addWidget(progressBar);
    m_layout->addWidget(reResult, 1);
    connect(btnStart, &QPushButton::clicked, this, &TfrmListNPf::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmListNPf::btnStartClick()
{
    // The run hands events on while it writes its lines: a second press waits for it.
    if (m_running)
        return;
    // Cleared at the start, since a press of the stop button while idle also sets it and would cut
    // the next run short.
    m_stopRequested = false;
    const std::optional<int> kind = chosenKind();
    if (!kind)
        return;
    // Set only once a kind is chosen, so the return above cannot leave it on. It is reset here and
    // not in run(), which has early returns of its own.
    m_running = true;
    btnStart->setEnabled(false);
    run(*kind);
    m_running = false;
    btnStart->setEnabled(true);
    // A close asked for during the run was put off by done(). The base version is called directly,
    // and the result is Rejected whatever was asked.
    if (m_closeRequested)
        QDialog::done(QDialog::Rejected);
}

void TfrmListNPf::run(int kind)
{
    const int year = edYear->value();
    NumberSequence sequence;
    if (!guarded([&] { sequence = m_store.sequence(year, kind); }))
        return;
    // Comes before the clearing below, so this message is added under the earlier lines.
    if (sequence.maxNumber <= 0) {
        addLine(kNoDocuments);
        return;
    }
    progressBar->setRange(0, sequence.maxNumber);
    progressBar->setValue(0);
    reResult->clear();
    addLine(QStringLiteral("Проверка за пропуснати номера за %1 г.").arg(year));
    int reported = 0;
    QStringList batch;
    // Writes the collected lines as one append, moves the bar and lets events through. With 450
    // unused numbers it runs after the 200th and the 400th, and the call after the loop writes the
    // last 50.
    auto flush = [&](int upTo) {
        if (!batch.isEmpty())
            addLine(batch.join(QLatin1Char('\n')));
        batch.clear();
        progressBar->setValue(upTo);
        // Presses of the stop and exit buttons arrive here, so inside the loop a stop takes effect
        // right after a full batch, for instance with 200 or 400 numbers reported.
        QApplication::processEvents();
    };
    for (int n : std::as_const(sequence.unused)) {
        batch << QStringLiteral("Неизползван номер %1").arg(n);
        ++reported;
        // The bar follows the number and not the count: if the 200th unused number is 700 and the
        // highest is 1000, it stands at 70 percent.
        if (batch.size() >= kLinesPerBatch)
            flush(n);
        // "Стоп" is looked at after a number has been reported, as the clerk sees it.
        if (m_stopRequested)
            break;
    }
    // Runs after a stop as well, writing whatever is still in the batch.
    flush(sequence.maxNumber);
    progressBar->setValue(0);
    // Counts the numbers reported, so after a stop the total covers only the part that was listed.
    if (reported > 0)
        addLine(QStringLiteral(" Имате общо %1 пропуснати номера на документи от този вид за годината").arg(reported));
    else
        addLine(QStringLiteral("Няма пропуснати номера на документи от този вид за годината"));
}

// The exit button, Escape and the window's close button all arrive here through reject(), so one
// test covers each way of closing.
void TfrmListNPf::done(int r)
{
    // Closed during a run: the window goes when the run has ended.
    if (m_running) {
        m_closeRequested = true;
        // Without this the window would stay until all the remaining numbers were listed.
        m_stopRequested = true;
        return;
    }
    QDialog::done(r);
}

// --- TfrmLastNPf ----------------------------------------------------------------

TfrmLastNPf::TfrmLastNPf(QWidget *parent)
    : NumberAnalysisDialog(QStringLiteral("Изберете година и вид на издадени документи за анализ за максимален даден номер "
                                          "на документ и последно даден номер на документ "),
                           parent)
{
    btnTest = new QPushButton(QStringLiteral("Тест"), this);
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTest);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    m_layout->addLayout(buttons);
    m_layout->addWidget(progressBar);
    m_layout->addWidget(reResult, 1);
    connect(btnTest, &QPushButton::clicked, this, &TfrmLastNPf::btnTestClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Hands no events on between its lines, so it needs no running flag as the listing does.
void TfrmLastNPf::btnTestClick()
{
    const std::optional<int> kind = chosenKind();
    if (!kind)
        return;
    const int year = edYear->value();
    LastNumber last;
    if (!guarded([&] { last = m_store.lastNumber(year, *kind); }))
        return;
    if (last.maxNumber <= 0) {
        addLine(kNoDocuments);
        return;
    }
    // The earlier result is cleared only now, after the read has succeeded and found documents.
    progressBar->setValue(0);
    reResult->clear();
    addLine(QStringLiteral("Проверка за дадени номера за %1 за %2 г.").arg(DblK->shownText()).arg(year));
    addLine(QStringLiteral("Максимален даден номер: %1").arg(last.maxNumber));
    // The last number given need not be the highest: 120 may be the maximum while 87 was given
    // last. Without a document number the line is left out.
    if (!last.docNum.isEmpty())
        addLine(QStringLiteral("Последно даден номер: %1/%2").arg(last.docNum, last.docDate));
}
