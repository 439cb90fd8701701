// The list kit: a list made from its column description shows each row's value in every
// column under the column's caption, keeps widths under each column's key, keeps repeated texts
// once, fills one at a time (a refill or a close asked during a fill follows it), measures its
// captions again only in a new face, and frees the rows it lets go off the window's thread
// unless they are few.
#include "data/Store.h"
#include "kit/BigListWindow.h"
#include "kit/FormKit.h"
#include "kit/ListKit.h"
#include "platform/GreekLocale.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "session/MainMod.h"
#include "support/TestData.h"
#include "support/WindowFixture.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace {

struct Card
{
    qint64 code = 0;
    QString surname;
    QString city;
};

const QString Section = QStringLiteral("lvKitTest");

// A list of cards as a window of the program makes one.
// A row that tells where it was freed; a row moved from is not counted.
struct Freed
{
    static inline std::atomic<int> count = 0;
    static inline std::atomic<int> onWindowThread = 0;

    Freed() = default;
    Freed(const Freed &other) = default;
    Freed(Freed &&other) noexcept
        : live(std::exchange(other.live, false))
    {
    }
    Freed &operator=(const Freed &) = default;
    Freed &operator=(Freed &&other) noexcept
    {
        live = std::exchange(other.live, false);
        return *this;
    }
    ~Freed()
    {
        if (!live)
            return;
        ++count;
        if (QThread::currentThread() == qApp->thread())
            ++onWindowThread;
    }
    bool live = true;
};

class CardsList : public BigListWindow<Card>
{
public:
    explicit CardsList(const FormKit::ListLook &look = {})
        : BigListWindow({{.caption = QStringLiteral("Επώνυμο"),
                          .text = &Card::surname,
                          .key = QStringLiteral("Surname")},
                         {.caption = QStringLiteral("Πόλη"), .text = &Card::city},
                         {.caption = QStringLiteral("Ποσό"),
                          .shown = [](const Card &c) { return GreekLocale::amount(c.code * 1.5); },
                          .widest = QStringLiteral("999.999.999,99"),
                          .right = true}},
                        Section, [](const Card &c) { return c.code; })
    {
        setObjectName(QStringLiteral("frmKitTest"));
        setAttribute(Qt::WA_DeleteOnClose);
        makeList(QStringLiteral("ListView1"), 0, 0, 9000, 4000, look);
        resize(view()->size());
    }

    int fills = 0;
    int outcomes = 0;
    // When set, the read holds after its first screenful until this opens (the window took it).
    std::atomic<bool> *firstScreenfulTaken = nullptr;
    ThreadedFill::Outcome last = ThreadedFill::Outcome::Failed;
    // Run with the first rows of a fill, on the window's thread.
    std::function<void()> onFirstRows;

protected:
    ThreadedFill::Parts<Card> reader() override
    {
        ++fills;
        return {[gate = firstScreenfulTaken](const QSqlDatabase &db,
                                             const ThreadedFill::Each<Card> &each) {
            int read = 0;
            return Store::each(
                db, QStringLiteral("SELECT code, επωνυμο, πολη FROM Cards ORDER BY code"), {},
                [](const QSqlQuery &q) {
                    return Card{q.value(0).toLongLong(), q.value(1).toString(),
                                q.value(2).toString()};
                },
                [&](Card &&card) {
                    if (gate && read++ == ThreadedFill::RowsPerYield)
                        while (!gate->load())
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    return each(std::move(card));
                });
        }};
    }
    void arrived(const QList<Card> &rows) override
    {
        Q_UNUSED(rows);
        if (onFirstRows)
            std::exchange(onFirstRows, {})();
    }
    void filled(ThreadedFill::Outcome outcome, const QString &error) override
    {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        ++outcomes;
        last = outcome;
    }
};

} // namespace

class tst_listkit : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyColumnShowsItsRowsValue();
    void widthsKeptUnderEachColumnsKey();
    void repeatedTextsKeptOnce();
    void refillAskedDuringAFillFollowsIt();
    void closeAskedDuringAFillFollowsIt();
    void headerClickReadsAgain();
    void rowsArrivingBelowTheViewRepaintNothingShown_data();
    void rowsArrivingBelowTheViewRepaintNothingShown();
    void aListReadWholeIsPaintedOnce();
    void focusAndRefillRepaintOnlyWhatChanged_data();
    void focusAndRefillRepaintOnlyWhatChanged();
    void captionsMeasuredAgainOnlyInANewFace();
    void cellsLookAsTheStylesListsDo_data();
    void cellsLookAsTheStylesListsDo();
    void rowsLetGoAreFreedOffTheWindowsThreadUnlessShort_data();
    void rowsLetGoAreFreedOffTheWindowsThreadUnlessShort();

private:
    void seed(int rows, const QString &city = {});
    [[nodiscard]] static CardsList *open();
};

void tst_listkit::init()
{
    startFixture();
}

void tst_listkit::cleanup()
{
    finishFixture();
}

void tst_listkit::seed(int rows, const QString &city)
{
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM Cards")));
    QVERIFY(MainMod::gConn().transaction());
    for (int i = 1; i <= rows; ++i)
        QVERIFY(
            m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο, πολη) VALUES (?, ?, ?)"),
                         {i, QStringLiteral("Κάρτα %1").arg(i),
                          city.isEmpty() ? QStringLiteral("Πόλη %1").arg(i) : city}));
    QVERIFY(MainMod::gConn().commit());
}

CardsList *tst_listkit::open()
{
    auto *list = new CardsList;
    list->show();
    return list;
}

void tst_listkit::everyColumnShowsItsRowsValue()
{
    seed(3);
    CardsList *list = open();
    list->fill();
    QCOMPARE(list->outcomes, 1);
    const QAbstractItemModel *model = list->view()->model();
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->rowCount(), 3);
    const QStringList captions{QStringLiteral("Επώνυμο"), QStringLiteral("Πόλη"),
                               QStringLiteral("Ποσό")};
    for (int c = 0; c < captions.size(); ++c)
        QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), captions.at(c));
    for (int r = 0; r < 3; ++r) {
        const int code = r + 1;
        QCOMPARE(model->index(r, 0).data().toString(), QStringLiteral("Κάρτα %1").arg(code));
        QCOMPARE(model->index(r, 1).data().toString(), QStringLiteral("Πόλη %1").arg(code));
        QCOMPARE(model->index(r, 2).data().toString(), GreekLocale::amount(code * 1.5));
        QCOMPARE(ListWindowBase::rowCode(model->index(r, 2)), qint64(code));
    }
    QCOMPARE(model->index(0, 2).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(!model->index(0, 0).data(Qt::TextAlignmentRole).isValid());
}

void tst_listkit::widthsKeptUnderEachColumnsKey()
{
    Settings::set(Section, QStringLiteral("Surname"), 2400);
    CardsList *list = open();
    QTreeView *view = list->view();
    QCOMPARE(view->columnWidth(0), Twips::toPx(2400));
    // No stored width: the widest value shows whole.
    QVERIFY(view->columnWidth(2) >
            QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("999.999.999,99")));
    view->header()->moveSection(1, 0);
    view->setColumnWidth(0, 210);
    view->setColumnWidth(1, 123);
    view->setColumnWidth(2, 88);
    QPointer<CardsList> gone(list);
    list->close();
    QTRY_VERIFY(!gone);
    // By the column's key (its caption when it has none), wherever it was dragged; nothing
    // under the caption of a column that has a key.
    QCOMPARE(Settings::getInt(Section, QStringLiteral("Surname"), -1), Twips::fromPx(210));
    QCOMPARE(Settings::getInt(Section, QStringLiteral("Πόλη"), -1), Twips::fromPx(123));
    QCOMPARE(Settings::getInt(Section, QStringLiteral("Ποσό"), -1), Twips::fromPx(88));
    QCOMPARE(Settings::getInt(Section, QStringLiteral("Επώνυμο"), -1), -1);
}

void tst_listkit::repeatedTextsKeptOnce()
{
    seed(3 * ThreadedFill::RowsPerYield, QStringLiteral("Θεσσαλονίκη"));
    CardsList *list = open();
    list->fill();
    const auto &rows = list->rows();
    QCOMPARE(rows.size(), 3 * ThreadedFill::RowsPerYield);
    for (qsizetype i = 1; i < rows.size(); ++i)
        QCOMPARE(rows.at(i).city.constData(), rows.at(0).city.constData());
}

void tst_listkit::refillAskedDuringAFillFollowsIt()
{
    seed(200 * ThreadedFill::RowsPerYield);
    CardsList *list = open();
    list->onFirstRows = [list] { list->fill(); };
    list->fill();
    // The first stopped with its first screenful; the second follows and reads every row.
    QCOMPARE(list->last, ThreadedFill::Outcome::Stopped);
    QTRY_COMPARE(list->outcomes, 2);
    QCOMPARE(list->fills, 2);
    QCOMPARE(list->last, ThreadedFill::Outcome::Complete);
    QCOMPARE(list->view()->model()->rowCount(), 200 * ThreadedFill::RowsPerYield);
}

void tst_listkit::closeAskedDuringAFillFollowsIt()
{
    seed(200 * ThreadedFill::RowsPerYield);
    CardsList *list = open();
    QPointer<CardsList> alive(list);
    bool stayed = false;
    list->onFirstRows = [list, &stayed] {
        list->close();
        stayed = list->isVisible();
    };
    list->fill();
    // Never closed under the fill: it stopped, and the window went once it had.
    QVERIFY(stayed);
    QCOMPARE(list->last, ThreadedFill::Outcome::Stopped);
    QTRY_VERIFY(!alive);
}

void tst_listkit::headerClickReadsAgain()
{
    seed(5);
    CardsList *list = open();
    list->fill();
    QHeaderView *header = list->view()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, 5));
    QTRY_COMPARE(list->outcomes, 2);
    QCOMPARE(list->view()->model()->rowCount(), 5);
}

void tst_listkit::rowsArrivingBelowTheViewRepaintNothingShown_data()
{
    QTest::addColumn<int>("heightTwips");
    QTest::addColumn<int>("paints");
    // The first screenful is painted once; the rest only moves the scroll bar.
    QTest::newRow("below the rows shown") << 4000 << 1;
    // Taller than the first screenful: the rows that follow show, so they are painted.
    QTest::newRow("within the view") << 40000 << 2;
}

void tst_listkit::rowsArrivingBelowTheViewRepaintNothingShown()
{
    QFETCH(int, heightTwips);
    QFETCH(int, paints);
    seed(10 * ThreadedFill::RowsPerYield);
    CardsList *list = open();
    list->fill();
    QTreeView *view = list->view();
    view->resize(view->width(), Twips::toPx(heightTwips));
    list->resize(view->size());
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QTest::qWait(50);

    // The read goes on once the first screenful is painted: the rest comes after that paint.
    std::atomic<bool> painted = false;
    list->firstScreenfulTaken = &painted;
    struct Paints : QObject
    {
        bool firstIn = false;
        std::atomic<bool> *painted = nullptr;
        int count = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && firstIn) {
                ++count;
                *painted = true;
            }
            return QObject::eventFilter(watched, event);
        }
    } seen;
    seen.painted = &painted;
    list->onFirstRows = [&seen] { seen.firstIn = true; };
    view->viewport()->installEventFilter(&seen);
    list->fill();
    QCOMPARE(list->last, ThreadedFill::Outcome::Complete);
    QCOMPARE(view->model()->rowCount(), 10 * ThreadedFill::RowsPerYield);
    QTest::qWait(100);
    view->viewport()->removeEventFilter(&seen);
    QCOMPARE(seen.count, paints);
    // The view knows every row: the last shows once scrolled to.
    const QModelIndex last = view->model()->index(10 * ThreadedFill::RowsPerYield - 1, 0);
    view->scrollTo(last);
    QVERIFY(view->viewport()->rect().intersects(view->visualRect(last)));
}

void tst_listkit::aListReadWholeIsPaintedOnce()
{
    // More than the first screenful, which the reader hands over on its own, and far less than
    // a read long enough to be shown in steps.
    const int rows = 3 * ThreadedFill::RowsPerYield;
    seed(rows);
    CardsList *list = open();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    list->fill();
    QTest::qWait(50);
    QTreeView *view = list->view();
    // Every paint of the rows once the refill is asked, with the scroll bar's reach at that paint.
    struct Paints : QObject
    {
        QScrollBar *bar = nullptr;
        QList<int> reach;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                reach << bar->maximum();
            return QObject::eventFilter(watched, event);
        }
    } seen;
    seen.bar = view->verticalScrollBar();
    view->viewport()->installEventFilter(&seen);
    QElapsedTimer took;
    took.start();
    list->fill();
    const bool whole = took.elapsed() < ThreadedFill::MsWhole / 2;
    QTest::qWait(100);
    view->viewport()->removeEventFilter(&seen);
    QCOMPARE(view->model()->rowCount(), rows);
    // Read whole before the window would show its first screenful (a busy machine that slowed
    // the read proves nothing): the rows are laid out once and painted once, the scroll bar
    // reaching the last row at that paint.
    if (whole)
        QCOMPARE(seen.reach, QList<int>{seen.bar->maximum()});
    QVERIFY(seen.bar->maximum() > 0);
}

void tst_listkit::focusAndRefillRepaintOnlyWhatChanged_data()
{
    QTest::addColumn<bool>("refill");
    // A click on a button that takes no focus, in a child window of the main window, moves the
    // focus out of the list and back: only the current row's frame changes.
    QTest::newRow("a click on a command") << false;
    // New rows under the same columns: the rows are painted, the captions are not.
    QTest::newRow("refill") << true;
}

void tst_listkit::focusAndRefillRepaintOnlyWhatChanged()
{
    QFETCH(bool, refill);
    seed(40);
    QMdiArea area;
    area.resize(900, 700);
    auto *list = new CardsList;
    // The command strip above the list, as a period list has it.
    QToolButton *command = FormKit::listCommands(list)[0];
    list->view()->move(0, command->geometry().bottom() + 4);
    list->resize(list->width(), list->view()->geometry().bottom() + 1);
    QMdiSubWindow *frame = area.addSubWindow(list);
    frame->resize(list->size() + QSize(40, 60));
    frame->show();
    area.show();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    list->fill();
    QTreeView *view = list->view();
    view->setCurrentIndex(view->model()->index(3, 0));
    view->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(view->hasFocus());
    QTest::qWait(50);

    struct Painted : QObject
    {
        QRegion rows, captions;
        QObject *rowsView = nullptr;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                (watched == rowsView ? rows : captions) +=
                    static_cast<QPaintEvent *>(event)->region();
            return QObject::eventFilter(watched, event);
        }
    } painted;
    painted.rowsView = view->viewport();
    view->viewport()->installEventFilter(&painted);
    view->header()->viewport()->installEventFilter(&painted);
    if (refill)
        list->fill();
    else {
        // Where the user clicks it: inside the window and on top there.
        QVERIFY(list->rect().contains(command->geometry()));
        QCOMPARE(list->childAt(command->geometry().center()), command);
        QTest::mouseClick(command, Qt::LeftButton);
    }
    QTest::qWait(100);
    view->viewport()->removeEventFilter(&painted);
    view->header()->viewport()->removeEventFilter(&painted);

    QVERIFY(view->hasFocus());
    QVERIFY2(painted.captions.isEmpty(), "the captions were painted again");
    const QRect current = view->visualRect(view->currentIndex());
    const QRect rows = painted.rows.boundingRect();
    if (refill) {
        QCOMPARE(list->outcomes, 2);
        QVERIFY(rows.height() > 10 * current.height());
        return;
    }
    QVERIFY(rows.top() >= current.top() && rows.bottom() <= current.bottom());
}

void tst_listkit::captionsMeasuredAgainOnlyInANewFace()
{
    // The view asks its header's height at every layout of its rows; a refill under the same
    // captions has nothing new to measure, a larger face makes the header taller.
    struct Counting : QProxyStyle
    {
        int captions = 0;
        QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                               const QWidget *widget) const override
        {
            if (type == CT_HeaderSection)
                ++const_cast<Counting *>(this)->captions;
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        }
    };
    seed(40);
    Counting counting;
    // The window goes before the style it uses.
    const QPointer<CardsList> list = open();
    const auto closeFirst = qScopeGuard([&list] { delete list; });
    QHeaderView *header = list->view()->header();
    header->setStyle(&counting);
    list->fill();
    QTRY_COMPARE(list->outcomes, 1);
    const int tall = header->height();
    counting.captions = 0;
    list->fill();
    QTRY_COMPARE(list->outcomes, 2);
    QCOMPARE(counting.captions, 0);

    QFont larger = header->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    header->setFont(larger);
    list->fill();
    QTRY_COMPARE(list->outcomes, 3);
    QVERIFY(counting.captions > 0);
    QTRY_VERIFY2(header->height() > tall, qPrintable(QString::number(header->height())));
}

void tst_listkit::cellsLookAsTheStylesListsDo_data()
{
    using Lines = FormKit::ListLook::Lines;
    QTest::addColumn<int>("look");
    QTest::newRow("plain") << int(Lines::None);
    QTest::newRow("lines under the rows") << int(Lines::Rows);
    QTest::newRow("grid") << int(Lines::Grid);
}

void tst_listkit::cellsLookAsTheStylesListsDo()
{
    // The list kit paints its cells itself; a list of items is painted by the style with the
    // look's style sheet. The same rows look the same in both, a selected one and a cut text
    // among them.
    QFETCH(int, look);
    seed(6);
    m_data->exec(QStringLiteral("UPDATE Cards SET πολη = ? WHERE code = 2"),
                 {QStringLiteral("Αλεξανδρούπολη Έβρου και ένα πολύ μακρύ όνομα ακόμη")});
    const auto lines = FormKit::ListLook::Lines(look);
    auto *list = new CardsList({.lines = lines});
    list->show();
    list->fill();
    QTreeView *view = list->view();
    auto *items = FormKit::list(static_cast<QWidget *>(nullptr), QStringLiteral("Items"), 0, 0,
                                9000, 4000, {.lines = lines});
    items->setAttribute(Qt::WA_DeleteOnClose);
    items->setColumnCount(3);
    const QAbstractItemModel *model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        auto *item = new QTreeWidgetItem(items);
        for (int c = 0; c < 3; ++c) {
            item->setText(c, model->index(r, c).data().toString());
            if (const QVariant a = model->index(r, c).data(Qt::TextAlignmentRole); a.isValid())
                item->setTextAlignment(c, Qt::Alignment(a.toInt()));
        }
    }
    for (int c = 0; c < 3; ++c)
        items->setColumnWidth(c, view->columnWidth(c));
    items->header()->setStretchLastSection(false);
    items->show();
    QVERIFY(QTest::qWaitForWindowExposed(items));
    QVERIFY(QTest::qWaitForWindowExposed(list));
    view->setCurrentIndex(model->index(1, 0));
    items->setCurrentItem(items->topLevelItem(1));
    view->clearFocus();
    items->clearFocus();

    QCOMPARE(view->visualRect(model->index(0, 0)).height(),
             items->visualItemRect(items->topLevelItem(0)).height());
    const QRect rows =
        view->visualRect(model->index(5, 2)).united(view->visualRect(model->index(0, 0)));
    const QImage ours =
        view->viewport()->grab(rows).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage style =
        items->viewport()->grab(rows).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(ours.size(), style.size());
    int differ = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            differ += ours.pixel(x, y) != style.pixel(x, y);
    QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 of %2 pixels differ")
                                         .arg(differ)
                                         .arg(ours.width() * ours.height())));
    items->close();
}

void tst_listkit::rowsLetGoAreFreedOffTheWindowsThreadUnlessShort_data()
{
    QTest::addColumn<qsizetype>("rows");
    QTest::addColumn<bool>("onWindowThread");
    QTest::newRow("short") << ListKit::Model::FreedAtOnce << true;
    QTest::newRow("middle") << ListKit::Model::FreedAtOnce + 1 << false;
    QTest::newRow("middle, its longest") << ListKit::Model::FreedBeside << false;
    QTest::newRow("long") << ListKit::Model::FreedBeside + 1 << false;
}

void tst_listkit::rowsLetGoAreFreedOffTheWindowsThreadUnlessShort()
{
    QFETCH(qsizetype, rows);
    QFETCH(bool, onWindowThread);
    Freed::count = 0;
    Freed::onWindowThread = 0;
    {
        ThreadedFill::Rows<Freed> kept;
        QList<Freed> block(rows);
        kept.append(std::move(block));
        ListKit::Model::releaseLater(std::move(kept));
    }
    if (onWindowThread)
        QCOMPARE(Freed::count.load(), int(rows));
    // Every row freed, on the window's thread or none of them there.
    QTRY_COMPARE_WITH_TIMEOUT(Freed::count.load(), int(rows), 10000);
    QCOMPARE(Freed::onWindowThread.load(), onWindowThread ? int(rows) : 0);
}

QTEST_MAIN(tst_listkit)
#include "tst_listkit.moc"
