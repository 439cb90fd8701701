// The query's result list: columns by caption, sorting by a header, opening a card, printing,
// the labels of exactly the listed cards, and column widths kept by field.
#include "kit/ListKit.h"
#include "kit/OffThread.h"
#include "platform/PrintSurface.h"
#include "platform/RecordingSurface.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "printing/frmLabels.h"
#include "printing/frmPrint.h"
#include "queries/QueryBuild.h"
#include "queries/QueryCatalogue.h"
#include "queries/QueryOperators.h"
#include "queries/frmList2.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <memory>
#include <optional>

// Each test starts the fixture with three cards, opens the result window through
// frmList2::showQuery, and finds m_window among the top-level windows after each show.
class tst_list2 : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columnsByCaption();
    void numbersShowAsTheListsShowThem();
    void sortsByHeader();
    void doubleClickOpensTheCard();
    void printHandsTheListOver();
    void mergeLabelsShowThePanelOverTheList();
    void mergePanelLaysOutInsideItsArea_data();
    void mergePanelLaysOutInsideItsArea();
    void mergePanelHidesTheList();
    void handStatementListsInItsOwnOrder();
    void longHandQueryStopsWithCancel();
    void labelsGetTheListedCards_data();
    void labelsGetTheListedCards();
    void widthsKeptByField();
    void emptyResultKeepsItsColumns();
    void fillIsNeverReenteredOrClosedUnder();
    void everyCardWhileTheListFills_data();
    void everyCardWhileTheListFills();
    void largeResultShowsEarlyAndHandsEveryCard_data();
    void largeResultShowsEarlyAndHandsEveryCard();

private:
    // The codes the list hands to labels and merges, once handed (read as a job while the list
    // is not whole: the events turn until its end).
    QList<qint64> handed()
    {
        // The callback copies this shared pointer, so if it fires after the 60-second wait gives
        // up, it still writes to live memory.
        auto got = std::make_shared<std::optional<QList<qint64>>>();
        m_window->cardCodes([got](QList<qint64> codes) { *got = std::move(codes); });
        (void)QTest::qWaitFor([got] { return got->has_value(); }, 60000);
        // An empty list if the codes never came within the wait, which then fails the caller's
        // comparison.
        return got->value_or(QList<qint64>{});
    }
    void show(const CardQuery &query);
    [[nodiscard]] CardQuery built(const QStringList &columns, const QList<QueryRow> &rows = {});
    [[nodiscard]] QTreeView *view() const;
    [[nodiscard]] int rows() const;
    [[nodiscard]] QStringList column(int c) const;
    [[nodiscard]] QStringList headers() const;
    QGroupBox *openPanel(bool mail);

    frmList2 *m_window = nullptr;
};

// Three cards whose order differs by field: surnames Γάμμα, Άλφα, Βήτα for codes 1 to 3 sort as 2,
// 3, 1; postcodes 10003, 10002, 10001 sort as 3, 2, 1; totals are 1.5, 3 and 4.5; card 2 has no
// FieldChar3.
void tst_list2::init()
{
    startFixture();
    // The third text field gets the caption Ομάδα and the first number field none, which
    // columnsByCaption expects as Ομάδα and an empty header.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE CustomFields SET FIELdchar3 = 'Ομάδα', fc3 = 0, "
                                        "FIELdnum1 = NULL WHERE id = 1")));
    const QStringList names{QStringLiteral("Γάμμα"), QStringLiteral("Άλφα"),
                            QStringLiteral("Βήτα")};
    for (int code = 1; code <= 3; ++code)
        QVERIFY(m_data->exec(
            QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, ταχ_κωδ, total, FieldChar3) "
                           "VALUES (?, ?, 'Όνομα', ?, ?, ?)"),
            {code, names.at(code - 1), QStringLiteral("1000%1").arg(4 - code), code * 1.5,
             code == 2 ? QVariant() : QVariant(QStringLiteral("Ο%1").arg(code))}));
}

void tst_list2::cleanup()
{
    // Reset before the fixture finishes, so the next test never reads this test's window.
    m_window = nullptr;
    finishFixture();
}

// Builds a CardQuery from field names and criteria rows against the catalogue read from the main
// connection. A failed build only warns and still returns its query, so the test fails later on
// what is shown.
CardQuery tst_list2::built(const QStringList &columns, const QList<QueryRow> &rows)
{
    auto catalogue = QueryCatalogue::read(MainMod::gConn());
    // The list shows any offered field, whatever the flags say.
    const QueryBuild::Outcome out = QueryBuild::build(
        *catalogue.value, columns, rows, [](const QString &) { return Store::none<qint64>(); });
    if (!out.ok())
        qWarning() << out.message;
    return out.query;
}

// Opens the window for a query and waits until its view is visible with at least one row. An empty
// result would time out here, which is why emptyResultKeepsItsColumns opens its window by hand.
void tst_list2::show(const CardQuery &query)
{
    frmList2::showQuery(query);
    QTRY_VERIFY(WindowFixture::topLevel(QStringLiteral("frmList2")));
    m_window = qobject_cast<frmList2 *>(WindowFixture::topLevel(QStringLiteral("frmList2")));
    QTRY_VERIFY(view()->isVisible() && rows() > 0);
}

// Clicks the e-mail or the letters button and returns the merge panel that both modes share.
QGroupBox *tst_list2::openPanel(bool mail)
{
    QTest::mouseClick(Support::child<QToolButton>(m_window, mail ? QStringLiteral("lblClick_4")
                                                                 : QStringLiteral("lblClick_0")),
                      Qt::LeftButton);
    return Support::child<QGroupBox>(m_window, QStringLiteral("frmMerge"));
}

QTreeView *tst_list2::view() const
{
    return Support::child<QTreeView>(m_window, QStringLiteral("ListView1"));
}

int tst_list2::rows() const
{
    // Zero while the view has no model yet, so polling before the first fill reads no null model.
    return view()->model() ? view()->model()->rowCount() : 0;
}

// Reads column c as displayed text, row by row, in the view's current order.
QStringList tst_list2::column(int c) const
{
    QStringList out;
    for (int i = 0; i < rows(); ++i)
        out << view()->model()->index(i, c).data().toString();
    return out;
}

// Captions of every model column in model order, not in the order the sections are shown.
QStringList tst_list2::headers() const
{
    QStringList out;
    for (int i = 0; i < view()->model()->columnCount(); ++i)
        out << view()->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

void tst_list2::columnsByCaption()
{
    CardQuery q;
    // code is selected but gets no header: seven fields give six captions.
    q.handEdited = QStringLiteral("Select επωνυμο, code, total, FieldChar3, FieldNum1, "
                                  "FieldCombo2, ΚΕΙΜΕΝΟ1 from Cards");
    show(q);
    QCOMPARE(headers(), (QStringList{QStringLiteral("επωνυμο"), QStringLiteral("ΥΠΟΛΟΙΠΟ"),
                                     QStringLiteral("Ομάδα"), QString(),
                                     QStringLiteral("FieldCombo2"), QStringLiteral("ΚΕΙΜΕΝΟ1")}));
    // Sorted by the first field at first; a Null shows as an empty cell.
    QCOMPARE(column(0), (QStringList{QStringLiteral("Άλφα"), QStringLiteral("Βήτα"),
                                     QStringLiteral("Γάμμα")}));
    // By surname the cards run 2, 3, 1, so card 2's missing FieldChar3 comes first as an empty
    // cell.
    QCOMPARE(column(2), (QStringList{QString(), QStringLiteral("Ο3"), QStringLiteral("Ο1")}));
    // The handed codes follow the shown order.
    QCOMPARE(handed(), (QList<qint64>{2, 3, 1}));
}

// Amounts show as every other list shows them: grouped thousands and a decimal comma, two
// places; texts that look like numbers stay as typed. A built query's rows are read the same way
// (QueryStore::resultColumns).
void tst_list2::numbersShowAsTheListsShowThem()
{
    // Card 2 gets a grouped amount and a seven-digit one; card 1 gets a negative fraction,
    // expected as -0,50 with its leading zero.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET total = 1299.56, FieldNum1 = 1234567.5 "
                                        "WHERE code = 2")));
    QVERIFY(m_data->exec(QStringLiteral("UPDATE Cards SET total = -0.5, FieldNum1 = 7 "
                                        "WHERE code = 1")));
    CardQuery q;
    q.handEdited = QStringLiteral("Select επωνυμο, code, total, FieldNum1, ταχ_κωδ from Cards");
    show(q);
    // show returns at the first row, so wait for all three before reading columns.
    QTRY_COMPARE(rows(), 3);
    // Sorted by the name: Άλφα (2), Βήτα (3), Γάμμα (1).
    QCOMPARE(column(1), (QStringList{QStringLiteral("1.299,56"), QStringLiteral("4,50"),
                                     QStringLiteral("-0,50")}));
    // Card 3's FieldNum1 was never set, so the middle cell stays empty rather than 0,00.
    QCOMPARE(column(2),
             (QStringList{QStringLiteral("1.234.567,50"), QString(), QStringLiteral("7,00")}));
    // Postcodes are text, so 10002 is not grouped into 10.002 even though it reads as a number.
    QCOMPARE(column(3), (QStringList{QStringLiteral("10002"), QStringLiteral("10001"),
                                     QStringLiteral("10003")}));
}

void tst_list2::sortsByHeader()
{
    show(built({QStringLiteral("επωνυμο"), QStringLiteral("ταχ_κωδ")}));
    QCOMPARE(handed(), (QList<qint64>{2, 3, 1}));
    // Column 1 is the postcode: clicking it orders the cards 3, 2, 1 (10001, 10002, 10003).
    view()->header()->sectionClicked(1);
    QTRY_COMPARE(handed(), (QList<qint64>{3, 2, 1}));
    // A second click keeps the same order; a moved column still sorts by its own field.
    view()->header()->sectionClicked(1);
    QTRY_COMPARE(handed(), (QList<qint64>{3, 2, 1}));
    // sectionClicked takes a logical index, so after the move, section 0 is still the surname and
    // the order goes back to 2, 3, 1.
    view()->header()->moveSection(1, 0);
    view()->header()->sectionClicked(0);
    QTRY_COMPARE(handed(), (QList<qint64>{2, 3, 1}));
}

void tst_list2::doubleClickOpensTheCard()
{
    QList<qint64> shown;
    // Records the opened code and requires the card to be opened for viewing, not editing.
    Hooks::showCardInWindow.set([&shown](qint64 code, bool edit) {
        QVERIFY(!edit);
        shown << code;
    });
    show(built({QStringLiteral("επωνυμο")}));
    const QModelIndex row = view()->model()->index(1, 0); // Βήτα
    view()->setCurrentIndex(row);
    // doubleClicked is emitted directly after making row 1 current; that row is Βήτα, card 3.
    view()->doubleClicked(row);
    QCOMPARE(shown, QList<qint64>{3});
    // The same cards after the card was opened, now re-sorted.
    view()->header()->sectionClicked(0);
    QTRY_COMPARE(handed(), (QList<qint64>{2, 3, 1}));
}

void tst_list2::printHandsTheListOver()
{
    show(built({QStringLiteral("επωνυμο"), QStringLiteral("total")}));
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_2")),
                      Qt::LeftButton);
    // The page is made as a job; the window shows once it has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    // frmPrint shows the produced page; the title, the total's caption and a surname must all be
    // on it.
    QVERIFY(frmPrint::instance());
    const QString page =
        Support::child<QTextBrowser>(frmPrint::instance(), QStringLiteral("Browse"))->toPlainText();
    QVERIFY(page.contains(QStringLiteral("Κατάσταση Εγγραφών Καρτέλας")));
    QVERIFY(page.contains(QStringLiteral("ΥΠΟΛΟΙΠΟ")));
    QVERIFY(page.contains(QStringLiteral("Βήτα")));
}

void tst_list2::mergeLabelsShowThePanelOverTheList()
{
    show(built({QStringLiteral("επωνυμο"), QStringLiteral("total")}));
    const auto click = [this](const char *name) {
        QTest::mouseClick(Support::child<QToolButton>(m_window, QString::fromLatin1(name)),
                          Qt::LeftButton);
    };
    click("lblClick_0");
    auto *panel = Support::child<QGroupBox>(m_window, QStringLiteral("frmMerge"));
    QVERIFY(panel->isVisible());
    // The panel covers exactly the list's rectangle.
    QCOMPARE(panel->geometry(),
             Support::child<QTreeView>(m_window, QStringLiteral("ListView1"))->geometry());
    // Letters mode shows its print button, Command2, and hides the subject field.
    QVERIFY(Support::child<QPushButton>(panel, QStringLiteral("Command2"))->isVisible());
    QVERIFY(!Support::child<QLineEdit>(panel, QStringLiteral("txtSubject"))->isVisible());

    // Switching to e-mails keeps the body typed for the letters.
    Support::child<QTextEdit>(panel, QStringLiteral("RichTextBox1"))
        ->setPlainText(QStringLiteral("Κείμενο"));
    click("lblClick_4");
    // E-mail mode swaps Command2 for Command1 while the body text stays.
    QVERIFY(Support::child<QPushButton>(panel, QStringLiteral("Command1"))->isVisible());
    QVERIFY(!Support::child<QPushButton>(panel, QStringLiteral("Command2"))->isVisible());
    QCOMPARE(Support::child<QTextEdit>(panel, QStringLiteral("RichTextBox1"))->toPlainText(),
             QStringLiteral("Κείμενο"));
}

// Each mode at the default size and at 1.4 and 0.85 times it.
void tst_list2::mergePanelLaysOutInsideItsArea_data()
{
    QTest::addColumn<bool>("mail");
    QTest::addColumn<double>("scale"); // of the list's size, as a resized window would give it
    for (const bool mail : {false, true}) {
        const char *mode = mail ? "e-mails" : "letters";
        QTest::addRow("%s, default size", mode) << mail << 1.0;
        QTest::addRow("%s, larger", mode) << mail << 1.4;
        QTest::addRow("%s, smaller", mode) << mail << 0.85;
    }
}

void tst_list2::mergePanelLaysOutInsideItsArea()
{
    QFETCH(bool, mail);
    QFETCH(double, scale);
    show(built({QStringLiteral("επωνυμο")}));
    QGroupBox *panel = openPanel(mail);
    // A resize is imitated by fixing the window's size and placing the list by hand.
    if (scale != 1.0) {
        // The list keeps its distance from the window's edges, as a layout would keep it.
        const QRect list = view()->geometry();
        // Right and bottom subtract one because QRect's right() and bottom() are inclusive:
        // right() is left + width - 1.
        const QMargins around(list.left(), list.top(), m_window->width() - list.right() - 1,
                              m_window->height() - list.bottom() - 1);
        m_window->setFixedSize((QSizeF(m_window->size()) * scale).toSize());
        view()->setGeometry(m_window->rect().marginsRemoved(around));
    }
    // Waits for exposure so the panel is laid out at the new size before geometries are compared.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(panel->geometry(), view()->geometry());
    QVERIFY(m_window->rect().contains(panel->geometry()));

    // Every control the mode shows lies whole inside the panel, below its title, clear of the
    // others, and its words fit it.
    const QList<QWidget *> shown = [&] {
        QList<QWidget *> out;
        // Only direct children visible in this mode; isVisibleTo counts them even while an
        // ancestor of the panel is hidden.
        for (QWidget *w : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(panel))
                out << w;
        return out;
    }();
    const QStringList named = [&] {
        QStringList out;
        for (QWidget *w : shown)
            out << w->objectName();
        return out;
    }();
    const QStringList want =
        mail ? QStringList{QStringLiteral("Command1"), QStringLiteral("cmdMailSettings"),
                           QStringLiteral("Command3"), QStringLiteral("txtSubject"),
                           QStringLiteral("txtAttach")}
             : QStringList{QStringLiteral("Command2")};
    // cmdOpen and RichTextBox1 are expected in both modes, on top of each mode's own controls.
    for (const QString &name :
         want + QStringList{QStringLiteral("cmdOpen"), QStringLiteral("RichTextBox1")})
        QVERIFY2(named.contains(name), qPrintable(name));
    // The group box title takes one line of the panel's font, so no control may start above that
    // height.
    const int title = panel->fontMetrics().height();
    for (QWidget *w : shown) {
        const QByteArray name = w->objectName().toUtf8();
        QVERIFY2(panel->rect().contains(w->geometry()), name.constData());
        QVERIFY2(w->geometry().top() >= title, name.constData());
        QVERIFY2(w->width() > 0 && w->height() > 0, name.constData());
        // Buttons need strictly more width than their text for the frame; labels may fill theirs
        // exactly.
        if (auto *b = qobject_cast<QPushButton *>(w))
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) < b->width(), name.constData());
        if (auto *l = qobject_cast<QLabel *>(w))
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), name.constData());
        // Every pair is checked both ways, and any overlap fails with both names.
        for (QWidget *other : shown)
            if (other != w)
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         qPrintable(w->objectName() + u' ' + other->objectName()));
    }
}

void tst_list2::mergePanelHidesTheList()
{
    show(built({QStringLiteral("επωνυμο")}));
    // The list painted red: red inside the panel's area can only be the list showing through.
    view()->setStyleSheet(QStringLiteral("QTreeView { background: #ff0000; }"));
    const auto redIn = [this](const QRect &area) {
        // Counts the pure red pixels of the window grabbed over the given area.
        const QImage image = m_window->grab(area).toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
        return red;
    };
    const QRect area = view()->geometry();
    QVERIFY(redIn(area) > 0); // the rows show while the panel is away
    for (const bool mail : {false, true}) {
        QGroupBox *panel = openPanel(mail);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), area);
        // For both modes the panel must hide the list completely: not one red pixel may show.
        QCOMPARE(redIn(area), 0);
    }
}

void tst_list2::handStatementListsInItsOwnOrder()
{
    // Postcodes: card 1 "10003", 2 "10002", 3 "10001"; surnames Γάμμα, Άλφα, Βήτα.
    CardQuery q;
    // limit 2 keeps cards 3 and 2, which have the lowest postcodes, and the list must keep that
    // order instead of its usual first-field order.
    q.handEdited = QStringLiteral("Select επωνυμο, ταχ_κωδ from Cards order by ταχ_κωδ limit 2");
    show(q);
    // No message: the order by and limit clauses are accepted as written.
    QCOMPARE(m_home->ui().messages().size(), 0);
    QCOMPARE(handed(), (QList<qint64>{3, 2}));
    // A header sorts the same two cards.
    view()->header()->sectionClicked(0);
    QTRY_COMPARE(handed(), (QList<qint64>{2, 3}));
    QCOMPARE(column(0), (QStringList{QStringLiteral("Άλφα"), QStringLiteral("Βήτα")}));
}

void tst_list2::longHandQueryStopsWithCancel()
{
    CardQuery q;
    // The recursive count has no stopping condition and never finishes, so only a cancel can end
    // it.
    q.handEdited = QStringLiteral(
        "Select επωνυμο from Cards where (with recursive r(n) as (select 1 union all "
        "select n + 1 from r) select count(*) from r) > 0");
    // The wait box appears while the query runs; its "Άκυρο" is pressed as a user would.
    bool pressed = false;
    QTimer poll;
    poll.setInterval(20);
    // Polled every 20 ms. pressed makes the click happen once, after the button is checked to lie
    // inside the box and fit its text.
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *box = WindowFixture::topLevel(QStringLiteral("frmQueryWait"));
        if (!box || !box->isVisible() || pressed)
            return;
        auto *cancel = box->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        QVERIFY(cancel && box->rect().contains(cancel->geometry()));
        QVERIFY(cancel->fontMetrics().horizontalAdvance(cancel->text()) < cancel->width());
        pressed = true;
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    poll.start();
    // The poll is already running, so it catches the wait box whenever it appears during the
    // query.
    frmList2::showQuery(q);
    QTRY_VERIFY(WindowFixture::topLevel(QStringLiteral("frmList2")));
    m_window = qobject_cast<frmList2 *>(WindowFixture::topLevel(QStringLiteral("frmList2")));
    QTRY_VERIFY_WITH_TIMEOUT(pressed, 20000);
    QTRY_VERIFY(view()->isVisible());
    QTRY_VERIFY(!WindowFixture::topLevel(QStringLiteral("frmQueryWait")));
    poll.stop();
    // A cancelled query leaves an empty list, no message and no override cursor.
    QCOMPARE(rows(), 0);
    QCOMPARE(m_home->ui().messages().size(), 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_list2::labelsGetTheListedCards_data()
{
    QTest::addColumn<bool>("hand");
    QTest::newRow("built query") << false;
    QTest::newRow("hand-edited query") << true;
}

void tst_list2::labelsGetTheListedCards()
{
    QFETCH(bool, hand);
    QList<std::shared_ptr<const RecordingSurface::Log>> jobs;
    // Every print job becomes a RecordingSurface on an A4 sheet in twips, and its log is kept for
    // the checks.
    PrintJobs::setFactory([&jobs](const QString &) {
        auto s = std::make_unique<RecordingSurface>(11906, 16838);
        jobs << s->log();
        return s;
    });
    CardQuery q;
    // Both variants select cards whose total is over 2: cards 2 (3.0) and 3 (4.5), not card 1
    // (1.5).
    if (hand)
        q.handEdited = QStringLiteral("Select επωνυμο from Cards where total > 2");
    else
        q = built({QStringLiteral("επωνυμο")},
                  {{QStringLiteral("ΥΠΟΛΟΙΠΟ"), QStringLiteral("total"),
                    QueryOperators::label(QueryOperators::Op::Greater), QStringLiteral("2"),
                    QueryOperators::End, QueryOperators::Number}});
    show(q);
    QCOMPARE(handed(), (QList<qint64>{2, 3}));
    // lblClick_1 opens the labels window, whose print button runs the job for the handed cards.
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_1")),
                      Qt::LeftButton);
    auto *labels = WindowFixture::topLevel(QStringLiteral("frmLabels"));
    QVERIFY(labels);
    QTest::mouseClick(Support::child<QPushButton>(labels, QStringLiteral("cmdPrint")),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    QCOMPARE(jobs.size(), 1);
    // Labels carry surname and first name; Γάμμα is card 1, left out by the criterion.
    QVERIFY(jobs.at(0)->find(QStringLiteral("Άλφα Όνομα")));
    QVERIFY(jobs.at(0)->find(QStringLiteral("Βήτα Όνομα")));
    QVERIFY(!jobs.at(0)->find(QStringLiteral("Γάμμα Όνομα")));
}

void tst_list2::widthsKeptByField()
{
    // A width in twips saved for the surname field under the list's settings group.
    Settings::set(QStringLiteral("lvList2"), QStringLiteral("επωνυμο"), 2000);
    show(built({QStringLiteral("επωνυμο"), QStringLiteral("total")}));
    QCOMPARE(view()->columnWidth(0), Twips::toPx(2000));
    // total has no saved width and is expected at 1000 twips.
    QCOMPARE(view()->columnWidth(1), Twips::toPx(1000));
    view()->setColumnWidth(1, Twips::toPx(3000));
    m_window->close();
    QTRY_VERIFY(!WindowFixture::topLevel(QStringLiteral("frmList2")));
    // Closing saves widths by field name, converted back from pixels, so the expected value takes
    // the same round trip: 3000 twips may not survive pixel rounding exactly.
    QCOMPARE(Settings::getInt(QStringLiteral("lvList2"), QStringLiteral("total"), 0),
             Twips::fromPx(Twips::toPx(3000)));
}

void tst_list2::emptyResultKeepsItsColumns()
{
    CardQuery q;
    q.handEdited = QStringLiteral("Select επωνυμο, total from Cards where code = 99");
    // show is not used, because it waits for a row and an empty result has none.
    frmList2::showQuery(q);
    QTRY_VERIFY(WindowFixture::topLevel(QStringLiteral("frmList2")));
    m_window = qobject_cast<frmList2 *>(WindowFixture::topLevel(QStringLiteral("frmList2")));
    QTRY_VERIFY(view()->isVisible());
    QCOMPARE(headers(), (QStringList{QStringLiteral("επωνυμο"), QStringLiteral("ΥΠΟΛΟΙΠΟ")}));
    QCOMPARE(rows(), 0);
    // A double click on no row, with an invalid index, is expected to do nothing; the test passes
    // if it returns.
    view()->doubleClicked({});
}

void tst_list2::fillIsNeverReenteredOrClosedUnder()
{
    // Several batches of RowsPerYield rows, so the fill yields to the event loop between batches
    // more than once.
    const int n = 3 * frmList2::RowsPerYield;
    // Names are padded to three digits, e.g. 4 gives Κάρτα 004, so they sort by number as text.
    for (int i = 4; i <= n; ++i)
        QVERIFY(m_data->exec(
            QStringLiteral("INSERT INTO Cards (code, επωνυμο, ταχ_κωδ) VALUES (?, ?, ?)"),
            {i, QStringLiteral("Κάρτα %1").arg(i, 3, 10, QLatin1Char('0')),
             QStringLiteral("%1").arg(1000 - i)}));
    show(built({QStringLiteral("επωνυμο"), QStringLiteral("ταχ_κωδ")}));
    QTRY_COMPARE(rows(), n);
    // A header click while the list fills: that fill stops and the new order follows it.
    QTimer::singleShot(0, m_window, [this] { view()->header()->sectionClicked(1); });
    // FillList is called directly to start a fresh fill on the open window.
    m_window->FillList();
    QTRY_COMPARE(rows(), n);
    QTRY_COMPARE(handed().first(), qint64(3)); // postcode "10001"
    // A new query while it fills: the list closes once the fill has stopped, then the new one
    // opens.
    QPointer<frmList2> old = m_window;
    // A new showQuery during the fill: the old window is expected to close only once its fill
    // stops, and then a new window lists the city field.
    QTimer::singleShot(0, m_window,
                       [this] { frmList2::showQuery(built({QStringLiteral("πολη")})); });
    m_window->FillList();
    // The QPointer turns null once the old window is deleted.
    QTRY_VERIFY(old.isNull());
    QTRY_VERIFY(WindowFixture::topLevel(QStringLiteral("frmList2")));
    m_window = qobject_cast<frmList2 *>(WindowFixture::topLevel(QStringLiteral("frmList2")));
    QCOMPARE(headers(), QStringList{QStringLiteral("πολη")});
    QTRY_COMPARE(rows(), n);
}

void tst_list2::everyCardWhileTheListFills_data()
{
    labelsGetTheListedCards_data();
}

void tst_list2::everyCardWhileTheListFills()
{
    QFETCH(bool, hand);
    // Long enough that the read cannot end before the window's first turn, even on a loaded
    // machine: a few hundred rows were sometimes read whole before the timer ran.
    const int n = 20000 + 3;
    // Cards 4 to n join init's three, so n cards in all; with n = 20003, that is 20000 new rows.
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Cards (code, επωνυμο) SELECT i, printf('Κάρτα %d', i) FROM k"),
        {n}));
    CardQuery q;
    if (hand)
        q.handEdited = QStringLiteral("Select επωνυμο from Cards");
    else
        q = built({QStringLiteral("επωνυμο")});
    show(q);
    QTRY_COMPARE(rows(), n);
    // Labels or a merge started between two batches of rows still get all the cards.
    int listed = -1;
    qsizetype handedNow = -1;
    // Runs at the fill's first turn. handed() waits inside the fill while events go on, yet it
    // must still return all n codes, not only the rows on show.
    QTimer::singleShot(0, m_window, [&] {
        listed = rows();
        handedNow = handed().size();
    });
    m_window->FillList();
    // The old rows stay on show until the new ones replace them.
    QVERIFY(listed >= 0 && listed <= n);
    // The codes handed mid-fill are every card.
    QCOMPARE(handedNow, qsizetype(n));
}

void tst_list2::largeResultShowsEarlyAndHandsEveryCard_data()
{
    labelsGetTheListedCards_data();
}

void tst_list2::largeResultShowsEarlyAndHandsEveryCard()
{
    QFETCH(bool, hand);
    // Far more than a screen, and long enough to read that the first rows show before the end.
    const int n = 40000 + 3;
    // Names are padded to five digits so text order matches code order; Άλφα, Βήτα and Γάμμα sort
    // first, so row 3 holds Κ00004.
    QVERIFY(m_data->exec(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Cards (code, επωνυμο) SELECT i, printf('Κ%05d', i) FROM k"),
        {n}));
    CardQuery q;
    if (hand)
        q.handEdited = QStringLiteral("Select επωνυμο from Cards");
    else
        q = built({QStringLiteral("επωνυμο")});
    // Watched as the user would: between the chunks of the fill.
    int early = -1;
    qsizetype handedEarly = -1;
    QTimer poll;
    // A 1 ms poll catches a partial count: the first time the window has some rows but not all n,
    // it records them and asks for the handed codes.
    poll.setInterval(1);
    connect(&poll, &QTimer::timeout, this, [&] {
        m_window = qobject_cast<frmList2 *>(WindowFixture::topLevel(QStringLiteral("frmList2")));
        // The window is looked up on each tick because it may not exist yet when the poll starts.
        if (early >= 0 || !m_window || !view()->model() || rows() == 0 || rows() == n)
            return;
        early = rows();
        handedEarly = handed().size();
    });
    poll.start();
    frmList2::showQuery(q);
    QTRY_VERIFY(WindowFixture::topLevel(QStringLiteral("frmList2")));
    m_window = qobject_cast<frmList2 *>(WindowFixture::topLevel(QStringLiteral("frmList2")));
    QTRY_COMPARE_WITH_TIMEOUT(rows(), n, 20000);
    poll.stop();
    // Fails if the rows only appeared all at once.
    QVERIFY2(early > 0 && early < n, qPrintable(QString::number(early)));
    // Labels or a merge asked for then got every card, not the rows shown so far.
    QCOMPARE(handedEarly, qsizetype(n));

    // Every card once, in the list's own order.
    const QList<qint64> codes = handed();
    QCOMPARE(codes.size(), qsizetype(n));
    QList<qint64> listed;
    // CodeRole gives each row's card code, read in view order to compare with the handed list.
    for (int i = 0; i < rows(); ++i)
        listed << view()->model()->index(i, 0).data(ListKit::Model::CodeRole).toLongLong();
    QCOMPARE(codes, listed);
    // No code is repeated: a set of the codes is as large as the list.
    QCOMPARE(QSet<qint64>(codes.cbegin(), codes.cend()).size(), qsizetype(n));
    QCOMPARE(column(0).value(3), QStringLiteral("Κ00004"));
    QCOMPARE(m_home->ui().messages().size(), 0);
    // No override cursor may be left once the fill is over.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(tst_list2)
#include "tst_list2.moc"
