/*
 * Opens every window the main window's menu reaches, plus the windows other windows open, and
 * checks each for layout faults: texts wider or taller than their boxes, controls outside their
 * parent, panels that let covered controls show through, captions running under raised controls,
 * windows opening off the screen or the main area, and missing or repeated Alt+letters. Inspector
 * walks a window's visible widgets and gathers offence strings. The test seeds the data, runs each
 * step while a timer inspects and closes any modal window, then fails with the number of offences,
 * each also printed as a warning. A second test checks that the card window comes to the front,
 * whether opened from the menu or from another window.
 */
#include "accessories/RichTextPrint.h"
#include "app/Commands.h"
#include "calendar/frmThink.h"
#include "cards/frmAddress.h"
#include "data/CustomFields.h"
#include "history/frmHistory.h"
#include "platform/Twips.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Menu items that end the run, act on a row of another window or start a long job with its own
// questions; every other item opens its window.
const QStringList kNotOpened = {
    QStringLiteral("mnuExit"),        QStringLiteral("mnuLogOff"),
    QStringLiteral("mnuCompact"),     QStringLiteral("mnuEmptyDB"),
    QStringLiteral("mnuFixFile"),     QStringLiteral("mnuHelp1"),
    QStringLiteral("mnuCallerID"),    QStringLiteral("mnuCallerID2"),
    QStringLiteral("mnuHomePage"),    QStringLiteral("mnuHome"),
    QStringLiteral("MnuCat_1"),       QStringLiteral("MnuCat_2"),
    QStringLiteral("MnuCat_3"),       QStringLiteral("mnuCancelField"),
    QStringLiteral("mnuDeleteQuery"), QStringLiteral("mnuChangeDate"),
    QStringLiteral("MnuDelDate"),     QStringLiteral("MnuNewHistory"),
    QStringLiteral("mnuEditHistory"), QStringLiteral("MnuDelHistory"),
    QStringLiteral("mnuSelect"),      QStringLiteral("mnuNew"),
    QStringLiteral("mnuNewCategory"), QStringLiteral("mnuEditCategory"),
    QStringLiteral("mnuDelCategory"), QStringLiteral("mnuNewUser"),
    QStringLiteral("mnuEditUser"),    QStringLiteral("mnuDeleteUser"),
    QStringLiteral("mnuNewTimh"),     QStringLiteral("mnuEditTimh"),
    QStringLiteral("mnuDelTimh"),
};

// Texts the windows' own layout makes longer than their boxes in any face (Tahoma included):
// the offence starts with one of these.
const QStringList kExcused = {
    // The MedDRA look-up titles its columns with the terms' long bilingual names in 1000 and
    // 1500 twips.
    QStringLiteral("frmList4/ListView1 column"),
};

// The widest values a list's first screen shows in a date or an amount column.
const QString kWidestDate = QStringLiteral("31/12/2026");
// columns() measures a cell only when its text equals one of these two strings exactly; a cell
// showing any other text is not measured at all.
const QString kWidestAmount = QStringLiteral("-1.234.567,89");

// The widest line of a text.
int advance(const QFontMetrics &fm, const QString &text)
{
    // Each line between newlines is measured on its own, so "Ab\nLonger" gives the advance of
    // "Longer"; an empty text gives 0.
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

// Drops the mnemonic ampersands and keeps a doubled one as a single literal. For "&Save && Close":
// the "&&" becomes \x01, the lone & is removed, and \x01 turns back into &, giving "Save & Close".
// A \x01 already in the text also comes out as &.
QString plain(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Names run from the outermost ancestor below the window down to w, joined by '/'. Unnamed widgets
// and Qt's own "qt_" internals are left out, and the window itself is never included, so w ==
// window gives an empty path.
QString path(const QWidget *w, const QWidget *window)
{
    QStringList names;
    for (const QWidget *p = w; p && p != window; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(p->objectName());
    return names.join(QLatin1Char('/'));
}

// Widgets that lay out children of their own, which are not the window's controls.
bool insideCompound(const QWidget *w, const QWidget *window)
{
    // The walk starts at the parent, so the compound widget itself is still inspected; only what
    // lies inside it is skipped.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QTabBar *>(p) ||
            p->inherits("QCalendarWidget") || p->inherits("QToolBar") ||
            p->inherits("QStatusBar") || p->inherits("QMenuBar"))
            return true;
    }
    return false;
}

// Collects each fault as "where: what". A window is walked once unless the caller asks again, so
// inspectAll() can be called after every step without repeating offences.
class Inspector
{
public:
    // Public so the test can add offences of its own (these bypass kExcused) and read the list at
    // the end.
    QStringList offences;

    // Each window is looked at once, unless again is set (something in it changed).
    void window(QWidget *window, bool again = false)
    {
        const QString name = window->objectName();
        if (m_seen.contains(window) && !again)
            return;
        m_seen.insert(window);
        placeOnScreen(window, name);
        // findChildren is recursive, so every descendant is visited, not only direct children.
        const auto children = window->findChildren<QWidget *>();
        for (QWidget *w : children) {
            // isVisibleTo drops children of hidden tab pages; that is why the test re-inspects
            // with again set on every page of a strip.
            if (!w->isVisibleTo(window) || insideCompound(w, window))
                continue;
            const QString where = name + QLatin1Char('/') + path(w, window);
            // geometry() is in the parent's coordinates and rect() starts at 0,0, so both are in
            // the same frame. Top-levels, MDI subwindows and widgets whose grandparent is an MDI
            // area are exempt; the area's subwindows sit in its viewport and may reach past it.
            if (!w->isWindow() && w->parentWidget() && !qobject_cast<QMdiSubWindow *>(w) &&
                !w->parentWidget()->rect().contains(w->geometry()) &&
                !qobject_cast<QMdiArea *>(w->parentWidget()->parentWidget()))
                offend(where,
                       QStringLiteral("lies outside its parent (%1 in %2)")
                           .arg(rectText(w->geometry()), rectText(w->parentWidget()->rect())));
            text(w, where);
            covers(w, where);
        }
        // Alt+letters are compared only within this one call, among the buttons visible at this
        // moment.
        mnemonics(window, name);
    }

private:
    QSet<QWidget *> m_seen;

    // Gives "x,y wxh", for example "10,20 300x40".
    static QString rectText(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // A prefix match on the location: everything whose path starts with an excused entry is
    // dropped, whatever it offends.
    void offend(const QString &where, const QString &what)
    {
        for (const QString &excused : kExcused)
            if (where.startsWith(excused))
                return;
        offences << where + QStringLiteral(": ") + what;
    }

    void placeOnScreen(QWidget *window, const QString &name)
    {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
            // The area is the subwindow's parent, and the subwindow's geometry is in that parent's
            // coordinates, so both rectangles share one frame.
            const QRect area = sub->parentWidget()->rect();
            const QRect r = sub->geometry();
            // A window larger than the area has made the main window grow to the screen's
            // edge, and starts at the area's top left corner.
            const QWidget *main = sub->mdiArea()->window();
            const QRect screen = main->screen()->availableGeometry();
            const bool wide = main->frameGeometry().width() >= screen.width();
            const bool tall = main->frameGeometry().height() >= screen.height();
            // A subwindow wider than the area passes only at the left edge with the main window as
            // wide as the screen. Otherwise its top left must lie in the area and its right edge
            // inside it. For example, an area 800 wide and a subwindow 900 wide at x=0 pass when
            // the main frame spans a 1920-wide screen.
            const bool fits = r.width() > area.width()
                                  ? r.left() <= 0 && wide
                                  : area.contains(r.topLeft()) && r.right() <= area.right();
            // The same rule down the screen. For a subwindow that fits, only the bottom is checked
            // here, because its top was covered by the top-left test above.
            const bool fitsDown =
                r.height() > area.height() ? r.top() <= 0 && tall : r.bottom() <= area.bottom();
            if (!fits || !fitsDown)
                offend(name, QStringLiteral("opens off the main window's area (%1 in %2)")
                                 .arg(rectText(r), rectText(area)));
            // Subwindows are judged against the MDI area alone, never against the screen.
            return;
        }
        // The frame geometry includes the title bar, and the available geometry leaves out the
        // screen's reserved strips, so a window touching those is reported.
        const QRect screen = window->screen()->availableGeometry();
        if (!screen.contains(window->frameGeometry()))
            offend(name, QStringLiteral("opens off the screen (%1 on %2)")
                             .arg(rectText(window->frameGeometry()), rectText(screen)));
    }

    // A panel raised over a control of its parent hides it whole, or the control shows through.
    void covers(QWidget *panel, const QString &where)
    {
        // Only frames that hold children and paint no ground of their own are considered; scroll
        // areas and labels never are.
        if (!qobject_cast<QFrame *>(panel) || qobject_cast<QAbstractScrollArea *>(panel) ||
            qobject_cast<QLabel *>(panel) || panel->children().isEmpty() ||
            panel->autoFillBackground() || panel->testAttribute(Qt::WA_OpaquePaintEvent))
            return;
        QWidget *parent = panel->parentWidget();
        if (!parent)
            return;
        // Siblings before the panel in children() are stacked below it, because raise() moves a
        // widget to the end of that list. Only siblings wholly inside the panel are reported;
        // partly covered ones are not.
        for (QObject *o : parent->children()) {
            if (o == panel)
                break;
            auto *below = qobject_cast<QWidget *>(o);
            if (below && below->isVisible() && panel->geometry().contains(below->geometry()))
                offend(where,
                       QStringLiteral("lies over %1 without hiding it").arg(below->objectName()));
        }
    }

    // Every captioned button shown carries an Alt+letter of its own, none the same in a window.
    void mnemonics(QWidget *window, const QString &name)
    {
        // Maps each key combination to the location of the last button that claimed it.
        QHash<int, QString> taken;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            // A caption without a letter (a sign, a digit) has none to give; a caption the
            // user named is as typed; the calculator's keys are typed on the keyboard itself.
            const bool letter = std::any_of(b->text().cbegin(), b->text().cend(),
                                            [](QChar c) { return c.isLetter(); });
            if (!letter || qobject_cast<QToolButton *>(b) || !b->isVisibleTo(window) ||
                insideCompound(b, window) || b->parentWidget()->inherits("QDialogButtonBox") ||
                b->property("kordalinCaptionText").isValid() || name == u"frmCalcu")
                continue;
            const QString where = name + QLatin1Char('/') + path(b, window);
            // Gives Alt plus the letter after a single &, or an empty sequence when the caption
            // has none.
            const QKeySequence key = QKeySequence::mnemonic(b->text());
            if (key.isEmpty()) {
                offend(where, QStringLiteral("\"%1\" has no Alt+letter").arg(b->text()));
                continue;
            }
            // The combined int includes the Alt modifier, so equal letters map to equal keys.
            const int k = key[0].toCombined();
            if (taken.contains(k))
                offend(where, QStringLiteral("\"%1\" has the Alt+letter of %2")
                                  .arg(b->text(), taken.value(k)));
            // insert replaces the earlier claimant, so a third button with the same letter is
            // reported against the second, not the first.
            taken.insert(k, where);
        }
    }

    // Strictly greater: a text exactly as wide as its room passes.
    void fits(const QString &where, const QString &text, int need, int room)
    {
        if (need > room)
            offend(where,
                   QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(need).arg(room));
    }

    // The branches are tried in order and only the first match applies. QLabel is tested before
    // the frame-like classes and QPushButton before the other buttons; a QTreeWidget takes the
    // QTreeView branch.
    void text(QWidget *w, const QString &where)
    {
        if (auto *l = qobject_cast<QLabel *>(w)) {
            label(l, where);
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            if (b->text().isEmpty())
                return;
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            opt.icon = b->icon();
            opt.iconSize = b->iconSize();
            // The contents rectangle is the button minus the style's bevel and padding, the room
            // left for icon and caption together.
            const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            int need = advance(b->fontMetrics(), plain(b->text()));
            // A picture button shows its picture above its caption.
            if (!b->icon().isNull() && !b->inherits("PictureButton"))
                need += b->iconSize().width() + 4;
            fits(where, b->text(), need, room.width());
        } else if (auto *t = qobject_cast<QToolButton *>(w)) {
            if (t->toolButtonStyle() == Qt::ToolButtonIconOnly || t->text().isEmpty())
                return;
            // A tool button's room is its width less a fixed 6 px, not a style metric.
            fits(where, t->text(), advance(t->fontMetrics(), plain(t->text())), t->width() - 6);
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            check(c, where, QStyle::SE_CheckBoxContents);
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            check(r, where, QStyle::SE_RadioButtonContents);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (!g->title().isEmpty())
                fits(where, g->title(), g->fontMetrics().horizontalAdvance(plain(g->title())),
                     g->width() - 16);
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            QTabBar *bar = tabs->tabBar();
            // The style's horizontal tab padding is added to each caption's width before comparing
            // it with the tab's rectangle.
            const int pad = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i) {
                const QRect r = bar->tabRect(i);
                fits(where + QStringLiteral(" tab"), bar->tabText(i),
                     bar->fontMetrics().horizontalAdvance(plain(bar->tabText(i))) + pad, r.width());
                // A tab whose right edge reaches the bar's width is cut off at the end of the row.
                if (r.right() >= bar->width())
                    offend(where,
                           QStringLiteral("tab \"%1\" lies past the tab row").arg(bar->tabText(i)));
            }
        } else if (auto *view = qobject_cast<QTreeView *>(w)) {
            columns(view, view->header(), where);
        }
    }

    // Rich text, or text that may be rich, is skipped, since its width would count the markup.
    // Ampersands are stripped only for a label with a buddy; without one, QLabel shows them as
    // typed.
    void label(QLabel *l, const QString &where)
    {
        const QString text = l->text();
        if (text.isEmpty() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return;
        // The room is the contents rectangle shrunk by the label's margin on all four sides.
        const QRect room =
            l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QString shown = l->buddy() ? plain(text) : text;
        if (l->wordWrap()) {
            // Word-wrapped text is checked only for height: the lines it wraps into must fit the
            // room's height.
            const QRect need =
                l->fontMetrics().boundingRect(room, Qt::TextWordWrap | l->alignment(), shown);
            if (need.height() > room.height())
                offend(where, QStringLiteral("\"%1\" needs %2 px high, has %3")
                                  .arg(text)
                                  .arg(need.height())
                                  .arg(room.height()));
            return;
        }
        int widest = 0;
        for (const QString &line : shown.split(QLatin1Char('\n')))
            widest = qMax(widest, l->fontMetrics().horizontalAdvance(line));
        // A negative indent, which QLabel uses for its default, is counted as none.
        fits(where, text, widest + qMax(0, l->indent()), room.width());
        underneath(l, where, widest, room);
    }

    // A caption's text that a control raised over it hides in part.
    void underneath(QLabel *l, const QString &where, int width, const QRect &room)
    {
        QWidget *parent = l->parentWidget();
        if (!parent)
            return;
        // The rectangle the text really covers: the text's width, at most the room's, on one
        // line's height, moved by the alignment. For a room at 0,0 of 200x30, text 80 wide and a
        // font 16 high, right and vertically centred: x runs from 120 to 199, and the top is 14 -
        // 8 = 6, so y runs from 6 to 21.
        QRect ink(room.topLeft(), QSize(qMin(width, room.width()), room.height()));
        // Mirrors left and right for a right-to-left layout, so the alignment tests below see the
        // side actually used.
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (a & Qt::AlignRight)
            ink.moveRight(room.right());
        else if (a & Qt::AlignHCenter)
            ink.moveLeft(room.left() + (room.width() - ink.width()) / 2);
        const int tall = l->fontMetrics().height();
        if (a & Qt::AlignBottom)
            ink.setTop(qMax(room.top(), room.bottom() - tall));
        else if (a & Qt::AlignVCenter)
            ink.setTop(qMax(room.top(), room.center().y() - tall / 2));
        ink.setHeight(qMin(tall, room.height()));
        // Moved from the label's coordinates into its parent's, to compare with the siblings'
        // geometry.
        ink.translate(l->pos());
        const auto siblings = parent->children();
        // Only siblings after the label in children() are stacked over it; earlier ones lie
        // beneath.
        for (qsizetype i = siblings.indexOf(l) + 1; i < siblings.size(); ++i) {
            auto *over = qobject_cast<QWidget *>(siblings.at(i));
            // A caption drawn over another lets it show through, unless it paints its ground.
            const auto *caption = qobject_cast<QLabel *>(over);
            if (caption && !caption->autoFillBackground())
                continue;
            // Children that are not widgets cast to null and are skipped.
            if (over && over->isVisible() && !over->isWindow() && over->geometry().intersects(ink))
                offend(where,
                       QStringLiteral("\"%1\" runs under %2").arg(l->text(), over->objectName()));
        }
    }

    // The contents element leaves out the indicator, so the room is what remains for the caption.
    void check(QAbstractButton *b, const QString &where, QStyle::SubElement element)
    {
        if (b->text().isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect room = b->style()->subElementRect(element, &opt, b);
        fits(where, b->text(), advance(b->fontMetrics(), plain(b->text())), room.width());
        // Every line of the caption inside the control's height.
        const int lines = int(b->text().count(QLatin1Char('\n'))) + 1;
        // A single-line caption is not checked for height; several lines must fit at the font's
        // line spacing.
        if (lines > 1 && lines * b->fontMetrics().lineSpacing() > room.height())
            offend(where, QStringLiteral("\"%1\" needs %2 lines, has room for fewer")
                              .arg(b->text())
                              .arg(lines));
    }

    // Titles get the header margin on both sides. Cells get twice the focus frame margin plus one,
    // and only the first 40 rows, and of these only cells equal to the widest date or amount, are
    // measured.
    void columns(QTreeView *view, QHeaderView *header, const QString &where)
    {
        QAbstractItemModel *model = view->model();
        if (!model || header->isHidden())
            return;
        const QFontMetrics hf(header->font());
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QFontMetrics cf(view->font());
        const int cellMargin =
            2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const int rows = qMin(model->rowCount(), 40);
        for (int c = 0; c < model->columnCount(); ++c) {
            // Hidden and zero-width columns are not shown, so they cannot overflow.
            if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
                continue;
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            const int width = header->sectionSize(c);
            const QString col = QStringLiteral("%1 column \"%2\"").arg(where, title);
            if (!title.isEmpty())
                fits(col, title, hf.horizontalAdvance(title) + 2 * margin, width);
            for (int r = 0; r < rows; ++r) {
                const QString value = model->index(r, c).data().toString();
                if (value == kWidestDate || value == kWidestAmount)
                    fits(col, value, cf.horizontalAdvance(value) + cellMargin, width);
            }
        }
    }
};

} // namespace

// Every window of the program at its default size, as the menu opens it: each caption,
// column title and button text fits its box, each control lies inside its parent and each
// window opens on the screen.
class tst_everywindow : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    // Every test ends by finishing the fixture that init() started.
    void cleanup() { finishFixture(); }

    void everyWindowReadable();
    void cardWindowComesToFront_data();
    void cardWindowComesToFront();

private:
    void seed();
    // Runs the step; a modal window it opens is inspected and then closed.
    void run(const std::function<void()> &step);
    void inspectAll();

    // One Inspector lives as long as the test object, so its offences and the windows it has seen
    // carry over from step to step.
    Inspector m_inspector;
    // Becomes null when the main window is deleted, which guards inspectAll() and lets a failed
    // Load be detected.
    QPointer<MDIMain> m_main;
};

// The order matters: the fixture comes first, then the commands, the user and the clock, and the
// seeded rows go in last.
void tst_everywindow::init()
{
    startFixture();
    Commands::registerAll();
    settledUser();
    // The clock is set to the same day the seeded history, appointment and call rows carry.
    m_home->ui().setNow(QDateTime(QDate(2026, 12, 31), QTime(9, 0)));
    seed();
}

void tst_everywindow::seed()
{
    // The amounts have the same digits as kWidestAmount, so columns() measures them when they are
    // shown in that form.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, εταιρια, "
                                        "ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ, ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ, ΠΟΣΟ_ΚΙΝΗΣΗΣ) "
                                        "VALUES (1, 'Παπαδόπουλος', 'Γιώργος', 'Εταιρία', "
                                        "'2026-11-30', 1, -1234567.89)")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO History (ΗΜΕΡΟΜΗΝΙΑ, codecards, ΑΙΤΙΟΛΟΓΙΑ, "
                                        "ΧΡΕΩΣΗ, ΠΙΣΤΩΣΗ) VALUES ('2026-12-31', 1, 'Επίσκεψη', "
                                        "-1234567.89, -1234567.89)")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Dates (contact, codecard, Subject, Location, "
                                        "Day, Start, \"End\", Remind, \"User\") VALUES "
                                        "('Παπαδόπουλος Γιώργος', 1, 'Θέμα', 'Γραφείο', "
                                        "'2026-12-31', '10:00', '10:30', '10:00', '')")));
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO ThinksToDo (Subject, Priority, \"User\", "
                                        "Entoleas) VALUES ('Τηλεφώνημα', '1', '', '')")));
    // Every field the user may name, named as long as the set-up lets a name be typed, and shown.
    const QString longest =
        QStringLiteral("Ημερομηνία τελευταίας επίσκεψης στο κατάστημα της Αθήνας")
            .left(CustomFields::CaptionLength);
    // Proves the source text was at least CaptionLength long, so the cut above really gives a
    // caption of full length.
    QVERIFY(longest.size() == CustomFields::CaptionLength);
    QStringList set;
    QVariantList values;
    // Adds a placeholder assignment for the caption and, when a flag column is given, sets that
    // flag to 1 as a literal. The memo fields pass no flag.
    const auto name = [&](const QString &caption, const QString &flag) {
        set << QStringLiteral("\"%1\" = ?").arg(caption);
        values << longest;
        if (!flag.isEmpty()) {
            set << QStringLiteral("\"%1\" = 1").arg(flag);
        }
    };
    // 10 + 6 + 4 + 2 + 4 + 6 + 8 + 4 gives 44 placeholders, one bound value each, in the same
    // order as set.
    for (int n = 1; n <= 10; ++n)
        name(CustomFields::fieldChar(n), CustomFields::fc(n));
    for (int n = 1; n <= 6; ++n)
        name(CustomFields::fieldNum(n), CustomFields::fn(n));
    for (int n = 1; n <= 4; ++n)
        name(CustomFields::fieldDate(n), CustomFields::fd(n));
    for (int n = 1; n <= 2; ++n)
        name(CustomFields::fieldCharH(n), CustomFields::fch(n));
    for (int n = 1; n <= 4; ++n)
        name(CustomFields::fieldNumH(n), CustomFields::fnh(n));
    for (int n = 1; n <= 6; ++n)
        name(CustomFields::memo(n), QString());
    for (int n = 1; n <= 8; ++n)
        name(CustomFields::fieldYes(n), CustomFields::fy(n));
    for (int n = 1; n <= 4; ++n)
        name(CustomFields::fieldCombo(n), CustomFields::fcb(n));
    QVERIFY(m_data->exec(QStringLiteral("UPDATE CustomFields SET %1 WHERE id = 1")
                             .arg(set.join(QStringLiteral(", "))),
                         values));
    // Reads one caption back, confirming that the UPDATE bound the values to the right columns.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT FIELdchar1 FROM CustomFields WHERE id = 1")),
             QVariant(longest));
    // Its phone number is the one the incoming call later reports.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Calls (ΗΜΕΡΟΜΗΝΙΑ, ΩΡΑ, ΟΝΟΜΑ, ΤΗΛΕΦΩΝΟ, "
                                        "CODECARD) VALUES ('2026-12-31', '09:00:00', "
                                        "'Παπαδόπουλος Γιώργος', '2101234567', 1)")));
}

// A step may block in a modal dialog's own event loop. The timer still fires there every 20 ms, so
// it inspects the dialog and the other windows, then closes it to let the step return.
void tst_everywindow::run(const std::function<void()> &step)
{
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [this] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            m_inspector.window(modal);
            inspectAll();
            modal->close();
        }
    });
    watch.start();
    step();
    // Lets windows the step opened without blocking be shown before the last inspection.
    QApplication::processEvents();
    watch.stop();
    inspectAll();
}

// MDI children first, then top-levels other than the main window, popup menus, combo popups and
// tooltips. Windows already seen are skipped inside window(), so repeated calls cost little.
void tst_everywindow::inspectAll()
{
    if (m_main)
        for (QWidget *w : m_main->childWindows())
            if (w->isVisible())
                m_inspector.window(w);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != m_main && !qobject_cast<QMenu *>(w) &&
            !w->inherits("QComboBoxPrivateContainer") && !w->inherits("QTipLabel"))
            m_inspector.window(w);
}

void tst_everywindow::everyWindowReadable()
{
    // Loading runs inside run() so that any modal dialog the start-up opens is inspected too.
    run([this] {
        auto *m = new MDIMain;
        QVERIFY(m->Load());
        m->show();
        m_main = m;
    });
    // A QVERIFY in the lambda returns only from the lambda; m_main stays null on a failed Load,
    // and this check makes the test fail.
    QVERIFY(m_main);
    // At the main window's default size: a window larger than its area makes it grow.
    QCOMPARE(m_main->size(), QSize(Twips::toPx(11655), Twips::toPx(8445)));
    m_inspector.window(m_main);

    // Only leaf items that are enabled, named and not excluded. Several actions may share one
    // name, hence the duplicates are removed; sorting fixes the order in which windows open.
    QStringList items;
    for (QAction *a : m_main->findChildren<QAction *>())
        if (!a->menu() && a->isEnabled() && !a->objectName().isEmpty() &&
            !kNotOpened.contains(a->objectName()))
            items << a->objectName();
    items.removeDuplicates();
    items.sort();
    for (const QString &item : items)
        run([&] { m_main->menuItem(item)->trigger(); });

    // Windows with a strip of pages (the card window) are looked at on every page: the
    // fields' own captions stand on pages of their own.
    for (QWidget *w : m_main->childWindows()) {
        if (!w->isVisible())
            continue;
        for (QTabBar *strip : w->findChildren<QTabBar *>()) {
            if (!strip->isVisible() || qobject_cast<QTabWidget *>(strip->parentWidget()))
                continue;
            for (int page = 0; page < strip->count(); ++page) {
                strip->setCurrentIndex(page);
                QApplication::processEvents();
                m_inspector.window(w, true);
            }
            strip->setCurrentIndex(0);
        }
    }

    // The editor is as wide as the printed line (or the width for no printer) and its margin.
    QWidget *editor = nullptr;
    // The last window with this name wins if more than one is open.
    for (QWidget *w : m_main->childWindows())
        if (w->objectName() == QLatin1String("frmWordPad"))
            editor = w;
    QVERIFY(editor);
    const int editorWidth =
        Twips::toPx(RichTextPrint::lineWidth(RichTextPrint::defaultPaper(), 1440, 1440) + 300);
    // Added straight to offences, so kExcused does not apply to it.
    if (editor->width() != editorWidth)
        m_inspector.offences << QStringLiteral("frmWordPad: opens %1 px wide, not %2")
                                    .arg(editor->width())
                                    .arg(editorWidth);

    // The windows other windows open.
    run([] { Hooks::incomingCall(QStringLiteral("2101234567")); });
    // The call window's card search, raised over its log.
    for (QWidget *w : m_main->childWindows())
        if (w->objectName() == QLatin1String("frmCalls"))
            if (auto *search = w->findChild<QToolButton *>(QStringLiteral("cmdButton_0"))) {
                // The window was already seen, so it is inspected again with the search showing.
                search->click();
                m_inspector.window(w, true);
            }
    run([] { Hooks::newAppointment(1, QStringLiteral("Παπαδόπουλος Γιώργος")); });
    run([] { frmThink::openNew(); });
    run([this] {
        // The window lives on the stack and is gone when the lambda ends, so it is inspected
        // directly rather than by inspectAll().
        frmHistory h(m_main);
        h.show();
        m_inspector.window(&h);
    });

    for (const QString &o : m_inspector.offences)
        qWarning().noquote() << o;
    QVERIFY2(
        m_inspector.offences.isEmpty(),
        qPrintable(
            QStringLiteral("%1 texts or controls do not fit").arg(m_inspector.offences.size())));
}

void tst_everywindow::cardWindowComesToFront_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("menu") << true;
    QTest::newRow("another window") << false;
}

void tst_everywindow::cardWindowComesToFront()
{
    // Both rows repeat the same scenario and differ only in how the card window is opened.
    QFETCH(bool, fromMenu);
    // The main window is created outside run(), so nothing here is inspected.
    auto *m = new MDIMain;
    QVERIFY(m->Load());
    m->show();
    m_main = m;
    QApplication::setActiveWindow(m);
    // Waits for the main window to become active before any menu item is triggered.
    QVERIFY(QTest::qWaitForWindowActive(m));
    m->menuItem(QStringLiteral("mnuCalendar"))->trigger();
    QApplication::processEvents();
    const auto front = [m] {
        // The last subwindow in stacking order is the front one; an empty area gives an empty
        // name.
        const auto stack = m->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        return stack.isEmpty() ? QString() : stack.last()->widget()->objectName();
    };
    QCOMPARE(front(), QStringLiteral("frmCalend"));
    // The second pass finds the card window already open, and it must still come back to the front
    // over the windows that mnuToday raised.
    for (int again = 0; again < 2; ++again) {
        if (fromMenu)
            m->menuItem(QStringLiteral("mnuCards"))->trigger();
        else
            Hooks::showCardInWindow(1, false);
        QApplication::processEvents();
        QCOMPARE(front(), QStringLiteral("frmAddress"));
        QCOMPARE(m->mdiArea()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("frmAddress"));
        // Over the calendar and the start-up windows a second time too.
        m->menuItem(QStringLiteral("mnuToday"))->trigger();
        QApplication::processEvents();
    }
}

// Creates the application the widgets need and runs every private slot as a test.
QTEST_MAIN(tst_everywindow)
#include "tst_everywindow.moc"
