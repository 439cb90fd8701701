#include "cards/frmAddress.h"

#include "cards/CardEditor.h"
#include "cards/CardPhoto.h"
#include "cards/CommandBar.h"
#include "core/ToolbarLabel.h"
#include "core/FitText.h"
#include "core/FormKit.h"
#include "core/Hooks.h"
#include "core/MDIMain.h"
#include "core/MainMod.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStylePainter>
#include <QTabBar>
#include <QTreeWidget>
#include "platform/WaitCursor.h"

using namespace FormKit;

namespace {

frmAddress *g_instance = nullptr;

const QString kErrorTitle = QStringLiteral("Μήνυμα λάθους");
const QString kReadProblem = QStringLiteral("Πρόβλημα κατά την ανάκτηση των δεμένων! ");
const QString kMan = QStringLiteral("Άνδρας");
const QString kWoman = QStringLiteral("Γυναίκα");

const QStringList kTabs = {QStringLiteral("Βασικά Στοιχεία"), QStringLiteral("Ειδικά Στοιχεία"),
                           QStringLiteral("Ιστορικό"),        QStringLiteral("Σημειώσεις"),
                           QStringLiteral("Κείμενα"),         QStringLiteral("Συνδέσεις"),
                           QStringLiteral("Συναντήσεις")};
// The frame of each tab, in tab order.
const QStringList kFrames = {QStringLiteral("Frame3"), QStringLiteral("Frame4"),
                             QStringLiteral("Frame5"), QStringLiteral("Frame1"),
                             QStringLiteral("Frame6"), QStringLiteral("Frame2"),
                             QStringLiteral("Frame7")};

// Rows of the main page and of the user-defined texts: one every 360 twips.
constexpr int rowTop(int row)
{
    return 240 + 360 * row;
}

// A push button whose caption breaks onto a second line when one line is too narrow for it.
class WrappingButton : public QPushButton
{
public:
    WrappingButton(const QString &caption, QWidget *parent)
        : QPushButton(caption, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        opt.text.clear();
        p.drawControl(QStyle::CE_PushButton, opt);
        p.drawItemText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, palette(),
                       isEnabled(), text(), QPalette::ButtonText);
    }
};

// A caption that may take two lines: its size comes down only as far as needed to fit the
// label's box, wrapped at blanks.
void fitWrapped(QLabel *l, const QString &text, double pointSize)
{
    l->setWordWrap(true);
    l->setText(text);
    QFont f = Fonts::font(QStringLiteral("Tahoma"), pointSize);
    const QRect room = l->contentsRect();
    auto fits = [&room, &text](const QFont &font) {
        const QRect need =
            QFontMetrics(font).boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, text);
        return need.width() <= room.width() && need.height() <= room.height();
    };
    while (f.pointSizeF() > 7 && !fits(f))
        f.setPointSizeF(f.pointSizeF() - 0.25);
    l->setFont(f);
}

// An editable list's text shown from its start, also while the list is disabled.
void setListText(QComboBox *box, const QString &text)
{
    box->setEditText(text);
    if (QLineEdit *edit = box->lineEdit())
        edit->setCursorPosition(0);
}

// The drop-down of a list wide enough for its longest entry; the closed box keeps its place.
void widenPopupToEntries(QComboBox *box, int minimumPx)
{
    const QFontMetrics fm(box->view()->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(box->itemText(i)));
    const int chrome =
        2 * box->view()->frameWidth() + box->view()->verticalScrollBar()->sizeHint().width() + 16;
    box->view()->setMinimumWidth(std::max(minimumPx, widest + chrome));
}

QString dateText(const QDate &d)
{
    return GreekLocale::date(d);
}


// The round buttons of the command bar, drawn once.
QPixmap roundButton(const QColor &colour, const QString &glyph)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(40, 40) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(15, 13), 24);
    g.setColorAt(0, colour.lighter(170));
    g.setColorAt(1, colour.darker(120));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(160), 1.2));
    p.drawEllipse(QRectF(2, 2, 36, 36));
    p.setPen(Qt::white);
    p.setFont(Fonts::font(QStringLiteral("Tahoma"), 15, true));
    p.drawText(QRectF(2, 2, 36, 36), Qt::AlignCenter, glyph);
    return pm;
}

QPixmap printerPicture()
{
    QPixmap pm(28, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 3, 12, 9));
    p.setBrush(QColor(0x70, 0x70, 0x80));
    p.drawRoundedRect(QRectF(3, 10, 22, 10), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 16, 12, 9));
    return pm;
}


struct Column
{
    QString caption;
    QString key;
    int width; // twips
};

// dateColumn: a column that shows dates, whose default width must hold a whole one.
void setupList(QTreeWidget *list, const QString &section, const QList<Column> &columns,
               int dateColumn = -1)
{
    QStringList captions;
    for (const Column &c : columns)
        captions << c.caption;
    list->setHeaderLabels(captions);
    list->setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    const QFontMetrics fm(list->font());
    for (int i = 0; i < columns.size(); ++i) {
        int width = columns[i].width;
        // The stand-in face runs wider: a column meant for a date must still show all of it.
        if (i == dateColumn)
            width = std::max(
                width, Twips::fromPx(fm.horizontalAdvance(QStringLiteral("88/88/8888")) + 16));
        list->setColumnWidth(i, Twips::toPx(Settings::getInt(section, columns[i].key, width)));
    }
    list->setFrameShape(QFrame::Box);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsMovable(true);
    list->header()->setStretchLastSection(false);
    list->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d4d4d4; border-bottom: 1px solid #d4d4d4; }"
        // A styled item loses the selection colours unless they are named again.
        "QTreeView::item:selected { background: palette(highlight);"
        " color: palette(highlighted-text); }"));
}

const QString kLinksSection = QStringLiteral("lvLinks");
const QString kLinkDescription = QStringLiteral("Περιγραφή");
const QString kLinkTarget = QStringLiteral("Σύνδεση");

QWidget *dividerLine(QWidget *parent, bool vertical, int x, int y, int length)
{
    // A dark line with a white one beside it.
    auto *holder = new QFrame(parent);
    holder->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    holder->setFrameShadow(QFrame::Sunken);
    if (vertical)
        holder->setGeometry(Twips::toPx(x) - 1, Twips::toPx(y), 3, Twips::toPx(length));
    else
        holder->setGeometry(Twips::toPx(x), Twips::toPx(y) - 1, Twips::toPx(length), 3);
    return holder;
}

} // namespace

frmAddress::frmAddress(MDIMain *main)
    : m_main(main)
{
    setObjectName(QStringLiteral("frmAddress"));
    setWindowTitle(QStringLiteral("Καρτέλα"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    setFixedSize(Twips::toPx(11625), Twips::toPx(7860));
    setAutoFillBackground(true);
    g_instance = this;

    buildCommandBar();

    for (int i = 0; i < 3; ++i) {
        static constexpr int lefts[] = {480, 4320, 7800};
        m_label1[static_cast<size_t>(i)] =
            label(this, arrayName("Label1", i), QString(), lefts[i], 1170, 3600, 315);
        m_label1[static_cast<size_t>(i)]->setFont(
            Fonts::font(QStringLiteral("Tahoma"), 11.25, true));
    }

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(Twips::rect(330, 1870, 10930, 5165));
    m_tabStrip = new QTabBar(this);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip1"));
    m_tabStrip->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75));
    m_tabStrip->setDrawBase(false);
    m_tabStrip->setExpanding(false);
    for (const QString &t : kTabs)
        m_tabStrip->addTab(t);
    m_tabStrip->move(Twips::toPx(330), Twips::toPx(1485));
    m_tabStrip->resize(Twips::toPx(10930), Twips::toPx(1900 - 1485));
    connect(m_tabStrip, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });

    for (int i = 0; i < 7; ++i) {
        auto *f = place(new QFrame(this), kFrames[i], 390, 1900, 10815, i == 1 ? 5055 : 4815);
        m_pages[static_cast<size_t>(i)] = f;
        f->setVisible(i == 0);
    }

    buildMainPage();
    buildCustomPage();
    buildHistoryPage();
    buildNotesPage();
    buildTextsPage();
    buildLinksPage();
    buildAppointmentsPage();
    connectPageCommands();

    m_label4 = label(this, QStringLiteral("Label4"), QString(), 480, 7365, 8500, 285);
    m_label4->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75, true));
    m_label31 = label(this, QStringLiteral("Label31"), QStringLiteral("[F5] Επικύρωση"), 9120, 7365,
                      1600, 285);
    m_label31->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_label31->hide();

    buildTabOrder();
    connectActions();
    buildFieldBehaviour();

    if (m_main)
        m_main->addChild(this);
    load();
}

frmAddress::~frmAddress()
{
    if (g_instance == this)
        g_instance = nullptr;
    MainMod::gCardOpen = false;
}

frmAddress *frmAddress::instance()
{
    return g_instance;
}

frmAddress *frmAddress::showWindow()
{
    MDIMain *main = MDIMain::instance();
    frmAddress *w = g_instance ? g_instance : new frmAddress(main);
    if (main) {
        if (w->placeWidget()->isMinimized())
            w->placeWidget()->showNormal();
        main->showChild(w);
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    return w;
}

void frmAddress::registerCommands()
{
    Hooks::command.set(QStringLiteral("mnuCards"), [](MDIMain &) { showWindow(); });
    // The edit hand-over: the card on the first tab, then opened for editing when asked.
    const auto showInWindow = [](qint64 code, bool edit) {
        frmAddress *w = showWindow();
        if (!w)
            return;
        w->FindUnLock();
        w->GoToRec(code);
        w->selectTab(0);
        if (edit)
            w->CardEdit();
    };
    Hooks::showCardInWindow.set(showInWindow);
    const QString fromCards = QStringLiteral("frmCards");
    const QString fromCallLog = QStringLiteral("frmCalls2");
    Hooks::pickerWindow.set(fromCards, []() -> QWidget * { return instance(); });
    Hooks::pickerPick.set(
        fromCards, [showInWindow](const Hooks::CardPick &p) { showInWindow(p.code, false); });
    // A card picked for the call log opens for editing in place of the log.
    Hooks::pickerPick.set(fromCallLog, [showInWindow, fromCallLog](const Hooks::CardPick &p) {
        if (QWidget *log = Hooks::pickerWindow(fromCallLog)) {
            auto *sub = qobject_cast<QMdiSubWindow *>(log->parentWidget());
            (sub ? static_cast<QWidget *>(sub) : log)->close();
        }
        showInWindow(p.code, true);
    });
    Hooks::refillCardLists.set([] {
        if (frmAddress *w = instance())
            w->FillCombo();
    });
    registerLedgerCommands();
}

QWidget *frmAddress::placeWidget()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

// ---- building ---------------------------------------------------------------------------

void frmAddress::buildCommandBar()
{
    auto *strip = place(new QLabel(this), QStringLiteral("lbloff"), -120, 120, 11655, 1095);
    strip->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e8eef8, stop:1 #b8c6dc);"
        "border-bottom: 1px solid #8090a8;"));

    struct Cmd
    {
        int left, top, width, height;
        const char *tip;
        QColor colour;
        const char *glyph;
    };
    static const Cmd cmds[13] = {
        {0, 120, 495, 375, "", QColor(), ""},
        {360, 240, 735, 615, "Προηγούμενος", QColor(40, 90, 200), "\u25C0"},
        {1400, 240, 735, 615, "Αναζήτηση", QColor(220, 170, 20), "?"},
        {2520, 240, 735, 615, "Επόμενος", QColor(40, 90, 200), "\u25B6"},
        {3360, 120, 735, 615, "Επόμενος", QColor(), ""},
        {4200, 240, 735, 615, "Προσθήκη Νέου", QColor(40, 150, 60), "+"},
        {5280, 240, 735, 615, "Διόρθωση Στοιχείων", QColor(40, 90, 200), "\u270E"},
        {6360, 240, 735, 615, "Διαγράφη", QColor(200, 40, 40), "\u2715"},
        {7800, 240, 255, 255, "Διαγράφη", QColor(), ""},
        {8400, 240, 735, 615, "Ενήμερωση", QColor(40, 90, 200), "\u2713"},
        {9400, 240, 735, 615, "Ακύρωση", QColor(220, 170, 20), "\u21B6"},
        {10440, 240, 735, 615, "Έξοδος", QColor(200, 40, 40), "\u21E5"},
        {10800, 7300, 495, 495, "Εκτύπωση Καρτέλας", QColor(), ""},
    };
    for (int k = 0; k <= 12; ++k) {
        const Cmd &c = cmds[k];
        auto *l = place(new ToolbarLabel(this), arrayName("lblClick", k), c.left, c.top, c.width,
                        c.height);
        l->setToolTip(QString::fromUtf8(c.tip));
        if (c.colour.isValid())
            l->setPixmap(roundButton(c.colour, QString::fromUtf8(c.glyph)));
        m_lblClick[static_cast<size_t>(k)] = l;
        connect(l, &ToolbarLabel::clicked, this, [this, k] {
            // The exit label runs command 12; the print label has no command number.
            if (k == 11)
                RunCommand(12);
            else if (k == 12)
                lblPrint_Click();
            else
                RunCommand(k);
        });
    }
    m_lblClick[12]->setPixmap(printerPicture());
    m_lblClick[4]->hide();
    m_lblClick[8]->hide();
    m_commandBar = new CommandBar(m_lblClick, strip);
}

void frmAddress::buildMainPage()
{
    QWidget *p = m_pages[0];
    struct Field
    {
        int index;
        const char *caption;
        int maxLength;
    };
    // Left column, then right column, row by row.
    static const Field left[] = {{0, "Επώνυμο", 30},           {1, "Όνομα", 20},
                                 {2, "Πατρώνυμο", 20},         {5, "Διεύθυνση", 30},
                                 {6, "Περιοχή", 30},           {8, "Πόλη", 30},
                                 {7, "Ταχ. Κώδικας", 10},      {9, "Τηλέφωνο Οικίας 1", 30},
                                 {20, "Τηλέφωνο Οικίας 2", 30}};
    static const Field right[] = {{4, "Επάγγελμα", 30},
                                  {18, "Εταιρία", 30},
                                  {19, "Διεύθυνση Εργασίας", 30},
                                  {10, "Τηλέφωνο Εργασίας 1", 30},
                                  {21, "Τηλέφωνο Εργασίας 2", 30},
                                  {12, "Fax", 30},
                                  {11, "Κινητό", 30},
                                  {13, "e-mail", 40},
                                  {14, "Url", 40}};
    auto addField = [this, p](const Field &f, int labelLeft, int labelWidth, int boxLeft,
                              int boxWidth, int row) {
        label(p, arrayName("lblText7", f.index), QString::fromUtf8(f.caption), labelLeft,
              rowTop(row) + 30, labelWidth);
        m_text7[static_cast<size_t>(f.index)] =
            textBox(p, arrayName("Text7", f.index), f.maxLength, boxLeft, rowTop(row), boxWidth);
    };
    int row = 0;
    for (const Field &f : left) {
        addField(f, 120, 1650, 1800, f.index == 1 ? 1200 : 2715, row);
        ++row;
    }
    row = 0;
    for (const Field &f : right) {
        addField(f, 5040, 1815, 6900, 3375, row);
        ++row;
    }

    m_combo3 = place(new QComboBox(p), QStringLiteral("Combo3"), 3045, rowTop(1), 1890, 300);

    label(p, QStringLiteral("lblCombo2"), QStringLiteral("Φύλλο"), 120, rowTop(9) + 30, 1650);
    m_combo2 = place(new QComboBox(p), QStringLiteral("Combo2"), 1800, rowTop(9), 1425, 300);
    m_combo2->addItems({kMan, kWoman});

    label(p, QStringLiteral("lblDate"), QStringLiteral("Ημ. Γέννησης"), 120, rowTop(10) + 30, 1650);
    m_txtDate = dateBox(p, QStringLiteral("txtDate"), 1800, rowTop(10), 1425);
    m_dtPicker1 = picker(p, QStringLiteral("DTPicker1"), m_txtDate);

    label(p, arrayName("lblText7", 3), QStringLiteral("Τόπος Γέννησης"), 120, rowTop(11) + 30,
          1650);
    m_text7[3] = textBox(p, arrayName("Text7", 3), 30, 1800, rowTop(11), 2715);

    label(p, QStringLiteral("lblCombo1"), QStringLiteral("Κατηγορία"), 5040, rowTop(9) + 30, 1815);
    m_combo1 = place(new QComboBox(p), QStringLiteral("Combo1"), 6900, rowTop(9), 3195, 300);
    label(p, arrayName("lblText7", 15), QStringLiteral("Σύσταση"), 5040, rowTop(10) + 30, 1815);
    // As wide as the category list, so that the category-editor button beside both stays clear.
    m_text7[15] = textBox(p, arrayName("Text7", 15), 50, 6900, rowTop(10), 3195);
    label(p, arrayName("lblText7", 16), QStringLiteral("Σχόλια"), 5040, rowTop(11) + 30, 1815);
    m_text7[16] = textBox(p, arrayName("Text7", 16), 50, 6900, rowTop(11), 3795);

    // Dial buttons beside the telephones they dial.
    static constexpr int telPlace[5][2] = {
        {10320, 2400}, {10320, 1680}, {10320, 1320}, {4560, 3120}, {4560, 2760}};
    for (int i = 0; i < 5; ++i) {
        auto *b = button(p, arrayName("cmdTel", i), QStringLiteral("\u260E"), telPlace[i][0],
                         telPlace[i][1], 375, 280);
        b->setStyleSheet(QStringLiteral("background: #ffc080;"));
        m_cmdTel[static_cast<size_t>(i)] = b;
    }
    m_command5 =
        button(p, QStringLiteral("Command5"), QStringLiteral("\u2709"), 10320, 2760, 375, 280);
    m_command5->setToolTip(QStringLiteral("Συνταξή και αποστολή e-mail"));
    m_command5->setStyleSheet(QStringLiteral("background: #c0c0ff;"));
    m_command6 =
        button(p, QStringLiteral("Command6"), QStringLiteral("\u2302"), 10320, 3120, 375, 280);
    m_command6->setToolTip(QStringLiteral("Μετάβαση στη σελίδα"));
    m_command6->setStyleSheet(QStringLiteral("background: #c0ffc0;"));
    m_command2 =
        button(p, QStringLiteral("Command2"), QStringLiteral("\u2026"), 10160, 3600, 540, 370);
    m_command2->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
}

void frmAddress::buildCustomPage()
{
    QWidget *p = m_pages[1];
    const QFont font = Fonts::font(QStringLiteral("Tahoma"), 9.75);
    auto caption = [this, p, &font](int i, int left, int top, int width) {
        auto *l = label(p, arrayName("Label24", i), QString(), left, top + 30, width);
        l->setFont(font);
        m_label24[static_cast<size_t>(i)] = l;
    };
    for (int i = 0; i < 10; ++i) {
        caption(i, 120, rowTop(i), 2055);
        m_text8[static_cast<size_t>(i)] =
            textBox(p, arrayName("Text8", i), 50, 2160, rowTop(i), 3255);
    }
    for (int i = 0; i < 6; ++i) {
        caption(10 + i, 6000, rowTop(i), 2175);
        auto *box = textBox(p, arrayName("Text8", 10 + i), 20, 8280, rowTop(i), 2055);
        box->setAlignment(Qt::AlignRight);
        m_text8[static_cast<size_t>(10 + i)] = box;
    }
    for (int i = 0; i < 4; ++i) {
        const int top = 2400 + 360 * i;
        caption(16 + i, 6000, top, 2535);
        m_txtCustDate[static_cast<size_t>(i)] =
            dateBox(p, arrayName("txtCustDate", i), 8640, top, 1425);
        m_dtpCustDate[static_cast<size_t>(i)] =
            picker(p, arrayName("DTPcustDate", i), m_txtCustDate[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 8; ++i) {
        const bool even = i % 2 == 0;
        auto *c = place(new QCheckBox(p), arrayName("Check1", i), even ? 6000 : 8640,
                        3960 + 240 * (i / 2), even ? 2535 : 2055, 255);
        c->setFont(font);
        m_check1[static_cast<size_t>(i)] = c;
    }
    for (int i = 0; i < 4; ++i) {
        const bool odd = i % 2 == 1; // lists 2 and 4 stand on the right
        const int top = i < 2 ? 4080 : 4560;
        caption(20 + i, odd ? 2880 : 120, top, 1095);
        // Room for two lines, centred on the list beside it.
        m_label24[static_cast<size_t>(20 + i)]->setGeometry(
            Twips::rect(odd ? 2880 : 120, top - 60, 1095, 420));
        m_label24[static_cast<size_t>(20 + i)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto *box =
            place(new QComboBox(p), arrayName("Combo4", i), odd ? 4080 : 1320, top, 1335, 300);
        box->setEditable(true);
        box->setFont(font);
        m_combo4[static_cast<size_t>(i)] = box;
    }
    for (QLineEdit *box : m_text8)
        box->setFont(font);
    for (QLineEdit *box : m_txtCustDate)
        box->setFont(font);
    dividerLine(p, true, 5700, 105, 5040 - 105);
    dividerLine(p, false, 5700, 2340, 10815 - 5700);
    dividerLine(p, false, 0, 3840, 10815);
}

void frmAddress::buildHistoryPage()
{
    QWidget *p = m_pages[2];
    label(p, QStringLiteral("lblLast"), QStringLiteral("Τελευταία Επίσκεψη"), 120, 270, 1600);
    m_txtLast = dateBox(p, QStringLiteral("txtΤελευταία"), 1740, 240, 1425);
    m_dtpLast = picker(p, QStringLiteral("DTPΤελευταία"), m_txtLast, true);
    m_cmdToday =
        button(p, QStringLiteral("cmdΣήμερα"), QStringLiteral("Σήμερα"), 3600, 240, 1095, 285);
    m_cmdToday->setStyleSheet(QStringLiteral("background: #80ff80;"));
    label(p, QStringLiteral("lblFrequency"), QStringLiteral("Συχνότητα Επίσκεψης"), 4800, 270,
          1900);
    m_txtFrequency = textBox(p, QStringLiteral("txtΣυχνότητα"), 0, 6720, 240, 735);
    m_txtFrequency->setAlignment(Qt::AlignRight);
    label(p, QStringLiteral("lblAmount"), QStringLiteral("Συνδρομή"), 7560, 270, 900);
    m_txtAmount = textBox(p, QStringLiteral("txtΣυνδρομή"), 0, 8520, 240, 1455);
    m_txtAmount->setAlignment(Qt::AlignRight);

    static const char *names[4] = {"cmdAddHistory", "cmdDelHistory", "Command4", "cmdPrint"};
    static const char *captions[4] = {"Νέα Κίνηση", "Διαγραφή Κίνησης", "Διόρθωση Κίνησης",
                                      "Εκτύπωση Κίνησης"};
    for (int i = 0; i < 4; ++i) {
        auto *b = button(p, QString::fromUtf8(names[i]), QString::fromUtf8(captions[i]),
                         120 + 1680 * i, 840, 1575, 375);
        b->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
        m_historyButtons[static_cast<size_t>(i)] = b;
    }
    auto *balanceCaption =
        label(p, arrayName("Label1", 3), QStringLiteral(" Υπόλοιπο:"), 7800, 915, 1215, 315);
    balanceCaption->setStyleSheet(QStringLiteral("background: #8080ff; font-weight: bold;"));
    m_label1[3] = balanceCaption;
    m_lblYpoloipo =
        label(p, QStringLiteral("lblYpoloipo"), QStringLiteral("0,00 "), 9120, 915, 1575, 315);
    m_lblYpoloipo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblYpoloipo->setStyleSheet(QStringLiteral("background: #ffe0c0; font-weight: bold;"));

    m_label1[4] = label(p, arrayName("Label1", 4), QStringLiteral("Από:"), 120, 1320, 615);
    m_txtFrom = dateBox(p, QStringLiteral("txtFrom"), 720, 1320, 1425);
    m_dtpPeriod[0] = picker(p, arrayName("DTPcustDate0", 0), m_txtFrom, true);
    label(p, arrayName("Label2", 1), QStringLiteral("Έως:"), 2880, 1320, 615);
    m_txtTo = dateBox(p, QStringLiteral("txtTo"), 3480, 1320, 1425);
    m_dtpPeriod[1] = picker(p, arrayName("DTPcustDate0", 1), m_txtTo, true);
    m_cmdShow =
        button(p, QStringLiteral("CmdShow"), QStringLiteral("Εμφάνισε"), 5280, 1320, 1455, 285);
    m_cmdShow->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    m_listView1 = place(new QTreeWidget(p), QStringLiteral("ListView1"), 120, 1680, 10575, 3015);
    connectLedger();
}

void frmAddress::buildNotesPage()
{
    QWidget *p = m_pages[3];
    m_notes = place(new QPlainTextEdit(p), arrayName("Text7", 17), 120, 120, 6480, 4575);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_image1 = place(new QLabel(p), QStringLiteral("Image1"), 6720, 120, 3975, 3735);
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setFrameShape(QFrame::Box);
    const QFont small = Fonts::font(QStringLiteral("Tahoma"), 8.25);
    // The stand-in face is too wide for one line at this size: the captions wrap instead.
    m_command1 = place(new WrappingButton(QStringLiteral("Εισαγωγή Φωτογραφίας"), p),
                       QStringLiteral("Command1"), 6720, 3960, 1695, 495);
    m_command3 = place(new WrappingButton(QStringLiteral("Διαγραφή Φωτογραφίας"), p),
                       QStringLiteral("Command3"), 8880, 3960, 1695, 495);
    for (QPushButton *b : {m_command1, m_command3}) {
        b->setFont(small);
        b->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    }
}

void frmAddress::buildTextsPage()
{
    QWidget *p = m_pages[4];
    m_lblMemeHeader = label(p, arrayName("lblMemeHeader", 0), QString(), 2040, 120, 8655, 315);
    m_lblMemeHeader->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75, true));
    for (int i = 0; i < 6; ++i) {
        auto *t = place(new QPlainTextEdit(p), arrayName("txtMemo", i), 2040, 480, 8655, 4095);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t->setVisible(i == 0);
        m_txtMemo[static_cast<size_t>(i)] = t;
        auto *b = button(p, arrayName("cmdMemo", i), QString(), 120, 480 + 744 * i, 1815, 375);
        m_cmdMemo[static_cast<size_t>(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdMemo_Click(i); });
    }
}

void frmAddress::buildLinksPage()
{
    QWidget *p = m_pages[5];
    static const char *names[3] = {"Command8", "cmdDelLink", "cmdEditLink"};
    static const char *captions[3] = {"Νέα Σύνδεση", "Διαγραφή Σύνδεσης", "Διόρθωση Σύνδεσης"};
    for (int i = 0; i < 3; ++i) {
        auto *b = button(p, QString::fromUtf8(names[i]), QString::fromUtf8(captions[i]),
                         120 + 1800 * i, 240, 1695, 375);
        b->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
        m_linkButtons[static_cast<size_t>(i)] = b;
    }
    m_listView2 = place(new QTreeWidget(p), QStringLiteral("ListView2"), 120, 720, 10575, 3975);
}

void frmAddress::buildAppointmentsPage()
{
    QWidget *p = m_pages[6];
    static const char *names[3] = {"cmdNewAppoiment", "cmdDelAppoiment", "cmdEditAppoiment"};
    static const char *captions[3] = {"Νέα Συνάντηση", "Διαγραφή Συνάντησης",
                                      "Διόρθωση Συνάντησης"};
    for (int i = 0; i < 3; ++i) {
        auto *b = button(p, QString::fromUtf8(names[i]), QString::fromUtf8(captions[i]),
                         120 + 2040 * i, 240, 1935, 375);
        b->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
        // The button's frame takes a few pixels of its width: leave room for it.
        FitText::shrinkToWidth(b, QStringLiteral("  %1  ").arg(b->text()));
        m_appointmentButtons[static_cast<size_t>(i)] = b;
    }
    m_listView3 = place(new QTreeWidget(p), QStringLiteral("ListView3"), 120, 720, 10575, 3975);
}

void frmAddress::buildTabOrder()
{
    std::vector<QWidget *> order;
    auto add = [&order](QWidget *w) { order.push_back(w); };
    for (int i : {0, 1, 2, 5, 6, 8, 7, 9, 20})
        add(m_text7[static_cast<size_t>(i)]);
    add(m_combo2);
    add(m_txtDate);
    add(m_dtPicker1);
    for (int i : {3, 4, 18, 19, 10, 21, 12, 11, 13, 14})
        add(m_text7[static_cast<size_t>(i)]);
    add(m_combo1);
    add(m_text7[15]);
    add(m_text7[16]);
    add(m_tabStrip);
    add(m_command2);
    add(m_command5);
    for (QPushButton *b : m_cmdTel)
        add(b);
    add(m_command6);
    add(m_combo3);
    // User-defined page.
    for (int i = 0; i < 10; ++i)
        add(m_text8[static_cast<size_t>(i)]);
    for (QComboBox *c : m_combo4)
        add(c);
    for (int i = 10; i < 16; ++i)
        add(m_text8[static_cast<size_t>(i)]);
    for (QLineEdit *d : m_txtCustDate)
        add(d);
    for (QCheckBox *c : m_check1)
        add(c);
    for (DatePicker *d : m_dtpCustDate)
        add(d);
    // History page.
    add(m_txtLast);
    add(m_dtpLast);
    add(m_cmdToday);
    add(m_txtFrequency);
    add(m_txtAmount);
    for (QPushButton *b : m_historyButtons)
        add(b);
    add(m_txtFrom);
    add(m_dtpPeriod[0]);
    add(m_txtTo);
    add(m_dtpPeriod[1]);
    add(m_cmdShow);
    add(m_listView1);
    // Comments page.
    add(m_notes);
    add(m_command1);
    add(m_command3);
    // Links page.
    for (QPushButton *b : m_linkButtons)
        add(b);
    add(m_listView2);
    // Appointments page: edit, delete, new.
    add(m_appointmentButtons[2]);
    add(m_appointmentButtons[1]);
    add(m_appointmentButtons[0]);
    add(m_listView3);
    // Texts page.
    for (QPlainTextEdit *t : m_txtMemo)
        add(t);
    for (QPushButton *b : m_cmdMemo)
        add(b);
    // The picture labels and the strip behind them take no focus.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---- load and unload ----------------------------------------------------------------------

void frmAddress::load()
{
    const QDate today = ui().today();
    m_txtFrom->setText(QStringLiteral("01/") + today.toString(QStringLiteral("MM/yyyy")));
    m_dtpPeriod[0]->setDate(GreekLocale::parseDate(m_txtFrom->text()));
    m_txtTo->setText(dateText(today));
    m_dtpPeriod[1]->setDate(today);

    WaitCursor wait;
    MainMod::gCardOpen = true;
    placeWidget()->move(
        Twips::toPx(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("AddressLeft"), 0)),
        Twips::toPx(Settings::getInt(QStringLiteral("Settings"), QStringLiteral("AddressTop"), 0)));
    NowCode = QStringLiteral("0");
    FillCombo();

    auto codes = CardStore::browseCodes(MainMod::gConn());
    if (!codes.ok())
        reportReadError(codes.error);
    rsCards.reset(codes.value.value_or(std::vector<qint64>{}));

    applyCustomFields();
    setupLists();
    ClearCard();
    LockCard();

    if (!rsCards.isEmpty()) {
        rsCards.moveFirst();
        NowCode = QString::number(rsCards.currentCode());
        ShowCard(true);
    }
}

void frmAddress::applyCustomFields()
{
    auto setCaption = [](QLabel *l, const QString &caption) {
        l->setText(caption);
        FitText::shrinkToWidth(l, caption);
    };
    const auto read = CardStore::customFields(MainMod::gConn());
    if (!read.ok())
        reportReadError(read.error);
    // A missing row shows no user-defined field, as a freshly emptied file does.
    const CustomFields::Record defs = read.value.value_or(CustomFields::Record{});
    for (int i = 0; i < 10; ++i) {
        setCaption(m_label24[static_cast<size_t>(i)], defs.charCaption[static_cast<size_t>(i)]);
        m_label24[static_cast<size_t>(i)]->setVisible(defs.charShown[static_cast<size_t>(i)]);
        m_text8[static_cast<size_t>(i)]->setVisible(defs.charShown[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 6; ++i) {
        const bool shown = defs.numShown[static_cast<size_t>(i)];
        setCaption(m_label24[static_cast<size_t>(10 + i)], defs.numCaption[static_cast<size_t>(i)]);
        m_label24[static_cast<size_t>(10 + i)]->setVisible(shown);
        m_text8[static_cast<size_t>(10 + i)]->setVisible(shown);
    }
    for (int i = 0; i < 4; ++i) {
        const bool shown = defs.dateShown[static_cast<size_t>(i)];
        setCaption(m_label24[static_cast<size_t>(16 + i)],
                   defs.dateCaption[static_cast<size_t>(i)]);
        m_label24[static_cast<size_t>(16 + i)]->setVisible(shown);
        m_txtCustDate[static_cast<size_t>(i)]->setVisible(shown);
        m_dtpCustDate[static_cast<size_t>(i)]->setVisible(shown);
    }
    for (int i = 0; i < 8; ++i) {
        m_check1[static_cast<size_t>(i)]->setText(defs.yesCaption[static_cast<size_t>(i)]);
        m_check1[static_cast<size_t>(i)]->setVisible(defs.yesShown[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        const bool shown = defs.comboShown[static_cast<size_t>(i)];
        fitWrapped(m_label24[static_cast<size_t>(20 + i)],
                   defs.comboCaption[static_cast<size_t>(i)], 9.75);
        m_label24[static_cast<size_t>(20 + i)]->setVisible(shown);
        m_combo4[static_cast<size_t>(i)]->setVisible(shown);
    }
    for (int i = 0; i < 6; ++i)
        m_cmdMemo[static_cast<size_t>(i)]->setText(defs.memoCaption[static_cast<size_t>(i)]);
}

void frmAddress::setupLists()
{
    const QString history = QStringLiteral("lvHistory");
    setupList(m_listView1, history,
              {{QStringLiteral("Ημερομηνία"), QStringLiteral("Ημερομηνία"), 1100},
               {QStringLiteral("Αιτιολογία"), QStringLiteral("Αιτιολογία"), 6000},
               {QStringLiteral("Χρέωση"), QStringLiteral("Χρέωση"), 1000},
               {QStringLiteral("Πίστωση"), QStringLiteral("Πίστωση"), 1000},
               {QStringLiteral("Υπόλοιπο"), QStringLiteral("Υπόλοιπο"), 1000}});
    setupList(m_listView2, kLinksSection,
              {{kLinkDescription, kLinkDescription, 6000}, {kLinkTarget, kLinkTarget, 4000}});
    // Subject and place take what the fixed columns leave of the list's width, short of
    // room for the vertical scroll bar, so a list with no stored widths shows their text.
    const QString dates = QStringLiteral("lvDates");
    setupList(m_listView3, dates,
              {{QStringLiteral("Θέμα"), QStringLiteral("Subject"), 2600},
               {QStringLiteral("Τόπος"), QStringLiteral("Location"), 1900},
               {QStringLiteral("Ημέρα"), QStringLiteral("Day"), 1000},
               {QStringLiteral("Έναρξη"), QStringLiteral("Start"), 1200},
               {QStringLiteral("Τέλος"), QStringLiteral("End"), 1200},
               {QStringLiteral("Σχόλια"), QStringLiteral("Σχόλια"), 2200}},
              2);
}

bool frmAddress::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        MainMod::gCardOpen = true;
    return QWidget::event(e);
}

void frmAddress::closeEvent(QCloseEvent *e)
{
    MainMod::gCardOpen = false;
    if (!placeWidget()->isMinimized()) {
        const QPoint pos = placeWidget()->pos();
        Settings::set(QStringLiteral("Settings"), QStringLiteral("AddressLeft"),
                      Twips::fromPx(pos.x()));
        Settings::set(QStringLiteral("Settings"), QStringLiteral("AddressTop"),
                      Twips::fromPx(pos.y()));
        Settings::set(kLinksSection, kLinkDescription, Twips::fromPx(m_listView2->columnWidth(0)));
        Settings::set(kLinksSection, kLinkTarget, Twips::fromPx(m_listView2->columnWidth(1)));
    }
    rsCards.clear();
    if (g_instance == this)
        g_instance = nullptr;
    e->accept();
}

// ---- list fields --------------------------------------------------------------------------

void frmAddress::FillCombo()
{
    // A refill asked by the category or value-list editor keeps what the card on show holds,
    // so a card being edited is never saved without its category or list values.
    const QString category = m_combo1->currentText();
    const QString nameDay = m_combo3->currentText();
    std::array<QString, 4> values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = m_combo4[i]->currentText();

    auto fill = [this](QComboBox *box, const CardStore::Read<QStringList> &read) {
        box->clear();
        box->addItem(QString());
        if (!read.ok()) {
            reportReadError(read.error);
            return false;
        }
        box->addItems(*read.value);
        widenPopupToEntries(box, box->width());
        return true;
    };
    bool ok = fill(m_combo1, CardStore::categoryDescriptions(MainMod::gConn())) &&
              fill(m_combo3, CardStore::nameDayEntries(MainMod::gConn()));
    for (int n = 1; ok && n <= 4; ++n) {
        QComboBox *box = m_combo4[static_cast<size_t>(n - 1)];
        ok = fill(box, CardStore::comboValues(MainMod::gConn(), n));
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    selectEntry(m_combo1, category);
    selectEntry(m_combo3, nameDay);
    for (size_t i = 0; i < values.size(); ++i)
        setListText(m_combo4[i], values[i]);
}

void frmAddress::selectEntry(QComboBox *box, const QString &text)
{
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(i < 0 ? 0 : i);
}

// ---- showing a card -----------------------------------------------------------------------

void frmAddress::ClearCard()
{
    m_combo1->setCurrentIndex(m_combo1->count() > 1 ? 1 : 0);
    m_combo3->setCurrentIndex(0);
    for (QLineEdit *t : m_text7) {
        if (t)
            t->clear();
    }
    m_notes->clear();
    for (QLineEdit *t : m_text8)
        t->clear();
    for (int i = 10; i < 16; ++i)
        m_text8[static_cast<size_t>(i)]->setText(QStringLiteral("0"));
    for (QCheckBox *c : m_check1)
        c->setChecked(false);
    for (QComboBox *c : m_combo4) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    m_txtAmount->setText(QStringLiteral("0"));
    const QDate today = ui().today();
    m_txtLast->setText(dateText(today));
    m_dtpLast->setDate(today);
    m_txtFrequency->setText(QStringLiteral("0"));
    for (int i = 0; i < 4; ++i) {
        m_dtpCustDate[static_cast<size_t>(i)]->setDate(today);
        m_txtCustDate[static_cast<size_t>(i)]->setText(dateText(today));
    }
    for (int i = 0; i < 3; ++i)
        m_label1[static_cast<size_t>(i)]->clear();
    const QDate placeholder(1900, 1, 1);
    m_dtPicker1->setDate(placeholder);
    m_txtDate->setText(dateText(placeholder));
    m_combo2->setCurrentIndex(m_combo2->findText(kMan));
    m_picData.clear();
    m_picLen = 0;
    m_image1->clear();
    m_listView1->clear();
    for (QPlainTextEdit *t : m_txtMemo) {
        t->clear();
        t->hide();
    }
    m_txtMemo[0]->show();
    whitenFields();
    m_commandBar->hideAll();
    if (restrictedUser()) {
        for (int k : {5, 6, 7})
            setCommandEnabled(k, false);
    }
}

void frmAddress::LockCard()
{
    lockFields(true);
}

bool frmAddress::restrictedUser() const
{
    return MainMod::restrictedUser();
}

void frmAddress::setCommandEnabled(int index, bool enabled)
{
    m_commandBar->setEnabled(index, enabled);
}

void frmAddress::reportReadError(const QString &error)
{
    Ui::msg(kReadProblem + QLatin1Char('\n') + MainMod::gDataPath + QStringLiteral(" Error: ") +
                error,
            MsgButtons::Ok, MsgIcon::Critical, kErrorTitle);
}

void frmAddress::ShowCard(bool Picture)
{
    WaitCursor wait;
    // A card shown while one is being added or edited (a pick in the search picker, a list
    // window) ends that add or edit, so a later save cannot write over the card shown.
    if (m_onAdd || m_onEdit)
        leaveEditing();
    ClearCard();
    m_shown.clear();

    bool isNumber = false;
    const qint64 code = NowCode.trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        reportReadError(QStringLiteral("no card code \"%1\"").arg(NowCode));
        return;
    }
    const auto read = CardStore::card(MainMod::gConn(), code);
    if (!read.ok()) {
        reportReadError(read.error);
        return;
    }
    if (!read.value) {
        ui().beep();
        return;
    }
    const Cards::Record &c = read.value->fields;
    m_shown = CardEditor::savedOf(read.value->row);

    m_text7[0]->setText(c.surname);
    m_text7[1]->setText(c.firstName);
    // A Null category, or one that is gone, shows the empty entry.
    const auto category = CardStore::categoryDescription(MainMod::gConn(), c.category);
    if (!category.ok()) {
        reportReadError(category.error);
        return;
    }
    selectEntry(m_combo1, category.value.value_or(QString()));
    m_combo2->setCurrentIndex(m_combo2->findText(c.isMan ? kMan : kWoman));
    m_text7[2]->setText(c.fatherName);
    if (c.birthDate.isValid()) {
        m_dtPicker1->setDate(c.birthDate);
        m_txtDate->setText(dateText(c.birthDate));
    }
    selectEntry(m_combo3, c.nameDayEntry);
    m_text7[3]->setText(c.birthPlace);
    m_text7[4]->setText(c.profession);
    m_text7[5]->setText(c.address);
    m_text7[6]->setText(c.area);
    m_text7[7]->setText(c.postCode);
    m_text7[8]->setText(c.city);
    m_text7[9]->setText(c.phone1);
    m_text7[10]->setText(c.phone2);
    m_text7[20]->setText(c.phone3);
    m_text7[21]->setText(c.phone4);
    m_text7[11]->setText(c.mobile);
    m_text7[12]->setText(c.fax);
    m_text7[13]->setText(c.email);
    m_text7[14]->setText(c.url);
    m_notes->setPlainText(c.notes);
    m_text7[18]->setText(c.company);
    m_text7[19]->setText(c.workAddress);
    m_text7[15]->setText(c.recommendedBy);
    m_text7[16]->setText(c.comment);
    for (int i = 0; i < 10; ++i)
        m_text8[static_cast<size_t>(i)]->setText(c.fieldChar[static_cast<size_t>(i)]);
    for (int i = 0; i < 6; ++i)
        m_text8[static_cast<size_t>(10 + i)]->setText(
            GreekLocale::plainNumber(c.fieldNum[static_cast<size_t>(i)]));
    const QDate today = ui().today();
    for (int i = 0; i < 4; ++i) {
        const QDate d = c.fieldDate[static_cast<size_t>(i)].isValid()
                            ? c.fieldDate[static_cast<size_t>(i)]
                            : today;
        m_txtCustDate[static_cast<size_t>(i)]->setText(dateText(d));
        m_dtpCustDate[static_cast<size_t>(i)]->setDate(d);
    }
    const QDate last = c.lastMovement.isValid() ? c.lastMovement : today;
    m_txtLast->setText(dateText(last));
    m_dtpLast->setDate(last);
    if (!read.value->amountIsNull)
        m_txtAmount->setText(GreekLocale::amount(c.movementAmount));
    m_txtFrequency->setText(QString::number(c.frequency));
    for (int i = 0; i < 6; ++i)
        m_txtMemo[static_cast<size_t>(i)]->setPlainText(c.texts[static_cast<size_t>(i)]);
    for (int i = 0; i < 8; ++i)
        m_check1[static_cast<size_t>(i)]->setChecked(c.fieldYes[static_cast<size_t>(i)]);
    for (int i = 0; i < 4; ++i)
        setListText(m_combo4[static_cast<size_t>(i)], c.fieldCombo[static_cast<size_t>(i)]);
    NowCode = QString::number(c.code);
    // The stored bytes are kept even when the picture is not drawn, so a later save never
    // puts an empty photo over the stored one.
    m_picData = c.photo;
    m_picLen = c.photo.size();
    if (Picture)
        showPhoto();

    viewToolbar();
    m_label1[1]->setText(m_text7[1]->text());
    m_label1[0]->setText(m_text7[0]->text());
    m_label1[2]->setText(m_text7[9]->text());
    LockCard();
    writePositionLine();
    cmdMemo_Click(0);

    FillList();
    FillListLinks();
    FillListAppoiment();
}

void frmAddress::showPhoto()
{
    // A picture that cannot be read shows as none; its bytes stay as they were read, so a
    // later save keeps them.
    const QImage img = CardPhoto::image(m_picData);
    if (img.isNull()) {
        m_image1->clear();
        return;
    }
    m_image1->setPixmap(QPixmap::fromImage(img).scaled(
        m_image1->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmAddress::writePositionLine()
{
    // The card on show is kept as the current row, also when a caller did not move the
    // list; a card added by another window since the list was read brings the list up to date.
    const qint64 code = NowCode.toLongLong();
    if (rsCards.currentCode() != code && !rsCards.find(code)) {
        const auto codes = CardStore::browseCodes(MainMod::gConn());
        if (codes.ok()) {
            rsCards.reset(*codes.value);
            rsCards.find(code);
        }
    }
    if (!rsCards.hasCurrent()) {
        m_label4->setText(QStringLiteral("Εμφάνιση Καρτέλας"));
        return;
    }
    m_label4->setText(
        QStringLiteral("Εμφάνιση Καρτέλας (%1/%2)").arg(rsCards.position()).arg(rsCards.count()));
}

void frmAddress::GoToRec(qint64 code)
{
    if (!rsCards.find(code)) {
        // Added by another window after the list was read: read the list again.
        const auto codes = CardStore::browseCodes(MainMod::gConn());
        if (!codes.ok()) {
            reportReadError(codes.error);
            return;
        }
        rsCards.reset(*codes.value);
        if (!rsCards.find(code)) {
            // Deleted since the calling list was filled: the card on show stays current.
            rsCards.find(NowCode.toLongLong());
            ui().beep();
            return;
        }
    }
    NowCode = QString::number(rsCards.currentCode());
    ShowCard(true);
}

void frmAddress::CardNext()
{
    if (rsCards.isEmpty())
        return;
    if (rsCards.position() >= rsCards.count()) {
        ui().beep();
        return;
    }
    rsCards.moveNext();
    NowCode = QString::number(rsCards.currentCode());
    ShowCard(true);
}

void frmAddress::CardPrevious()
{
    if (rsCards.isEmpty())
        return;
    if (rsCards.position() <= 1 || rsCards.pastEnd()) {
        ui().beep();
        return;
    }
    rsCards.movePrevious();
    NowCode = QString::number(rsCards.currentCode());
    ShowCard(true);
}

void frmAddress::FindUnLock()
{
    for (int i = 2; i <= 21; ++i) {
        if (i != 17)
            m_text7[static_cast<size_t>(i)]->setVisible(true);
    }
    m_notes->setVisible(true);
    for (QWidget *w : std::initializer_list<QWidget *>{m_combo1, m_dtPicker1, m_combo2, m_txtDate})
        w->setVisible(true);
    m_text7[0]->setReadOnly(true);
    for (int i : {1, 9, 10}) {
        m_text7[static_cast<size_t>(i)]->setEnabled(true);
        m_text7[static_cast<size_t>(i)]->setReadOnly(true);
    }
    m_tabStrip->setEnabled(true);
}

// ---- the card's lists ---------------------------------------------------------------------

void frmAddress::FillListLinks()
{
    WaitCursor wait;
    m_listView2->clear();
    const auto read = CardStore::links(MainMod::gConn(), NowCode.toLongLong());
    if (!read.ok()) {
        reportReadError(read.error);
        return;
    }
    QList<QTreeWidgetItem *> items;
    for (const Links::Record &l : *read.value) {
        auto *item = new QTreeWidgetItem({l.description, l.link});
        item->setData(0, Qt::UserRole, l.aa);
        items.append(item);
    }
    m_listView2->addTopLevelItems(items);
}

void frmAddress::FillListAppoiment()
{
    m_listView3->clear();
    const auto read = CardStore::appointments(MainMod::gConn(), NowCode.toLongLong());
    if (!read.ok()) {
        Ui::msg(QStringLiteral("Πρόβλημα κατά την επεξεργασία των δεμένων! \n"
                               "Ελέγχετε τα πεδία της ημερομηνίας! \n") +
                    MainMod::gDataPath + QStringLiteral(" Error: ") + read.error,
                MsgButtons::Ok, MsgIcon::Critical, kErrorTitle);
        return;
    }
    QList<QTreeWidgetItem *> items;
    const QString hhmm = QStringLiteral("HH:mm");
    for (const Dates::Record &a : *read.value) {
        auto *item = new QTreeWidgetItem({a.subject, a.location, dateText(a.day),
                                          a.start.toString(hhmm), a.end.toString(hhmm), a.notes});
        item->setData(0, Qt::UserRole, a.aa);
        items.append(item);
    }
    m_listView3->addTopLevelItems(items);
}

// ---- pages and commands -------------------------------------------------------------------

void frmAddress::selectTab(int index)
{
    if (m_tabStrip->currentIndex() == index)
        TabStrip1_Click();
    else
        m_tabStrip->setCurrentIndex(index);
}

void frmAddress::TabStrip1_Click()
{
    const QString caption = m_tabStrip->tabText(m_tabStrip->currentIndex());
    for (int i = 0; i < 7; ++i)
        m_pages[static_cast<size_t>(i)]->setVisible(kTabs[i] == caption);
}

void frmAddress::cmdMemo_Click(int index)
{
    for (QPlainTextEdit *t : m_txtMemo)
        t->hide();
    m_txtMemo[static_cast<size_t>(index)]->show();
    m_lblMemeHeader->setText(QLatin1Char(' ') + m_cmdMemo[static_cast<size_t>(index)]->text());
}

void frmAddress::RunCommand(int command)
{
    switch (command) {
    case 1:
        CardPrevious();
        break;
    case 2:
        CardFind();
        break;
    case 3:
        CardNext();
        break;
    case 5:
        CardAddNew();
        break;
    case 6:
        CardEdit();
        break;
    case 7:
        CardDelete();
        break;
    case 9:
        CardSave();
        break;
    case 10:
        CardCancel();
        break;
    case 12:
        placeWidget()->close();
        break;
    default:
        break;
    }
}
