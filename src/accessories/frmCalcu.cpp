/*
 * Builds the calculator window from buttons placed in twips and routes each key to CalcEngine.
 * After every key, show redraws the display and the memory mark from the engine's state. The
 * window keeps no count of its own: the engine is reached by reference through
 * CalcEngine::shared(). Keyboard input reaches the engine only through the event filter on "=", so
 * cancel, digit, dot, operator and equals keys hand the focus back to "=" after each press.
 * Function and memory keys leave the focus where it is.
 */
#include "accessories/frmCalcu.h"

#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "platform/UiServices.h"
#include "session/MainMod.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmCalcu::frmCalcu(QWidget *parent)
    : QWidget(parent)
    , m_engine(CalcEngine::shared())
{
    setObjectName(QStringLiteral("frmCalcu"));
    // A closed window is destroyed. bringForward builds a new one the next time.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Αριθμομηχανή"));
    // Fixed at 3840 by 3630 twips, converted to pixels.
    setFixedSize(Twips::toPx(3840), Twips::toPx(3630));
    ChildWindow::keepPlace(this,
                           {QStringLiteral("CalcLeft"), QStringLiteral("CalcTop"), 1000, 1000});

    // "=" first, so it holds the focus when the window opens.
    m_equal = key(QStringLiteral("cmdEqual"), QStringLiteral("="), 3120, 3000);
    connect(m_equal, &QPushButton::clicked, this, &frmCalcu::cmdEqual_Click);
    // Keys typed while "=" has the focus are handled in eventFilter.
    m_equal->installEventFilter(this);

    m_display = FormKit::textBox(this, QStringLiteral("txtDisplay"), 0, 120, 120, 3495, 375);
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignRight);
    m_display->setFocusPolicy(Qt::NoFocus);
    m_mem = FormKit::label(this, QStringLiteral("lblMem"), QString(), 120, 600, 495, 495);
    m_mem->setAlignment(Qt::AlignCenter);

    // Each cancel key calls the engine with its kind. The indexes 0, 2 and 1 name the keys, which
    // stand left to right as Backspace, CE and C.
    const auto cancel = [this](int index, const QString &caption, int left, int width,
                               CalcEngine::Cancel c) {
        connect(key(FormKit::arrayName("cmdCancel", index), caption, left, 600, width),
                &QPushButton::clicked, this, [this, c] {
                    m_engine.cancel(c);
                    show(true);
                });
    };
    cancel(0, QStringLiteral("Διαγραφή"), 720, 975, CalcEngine::Cancel::Backspace);
    cancel(2, QStringLiteral("CE"), 1800, 855, CalcEngine::Cancel::ClearEntry);
    cancel(1, QStringLiteral("C"), 2760, 855, CalcEngine::Cancel::Clear);

    // The left and top of each digit key in twips, indexed by the digit itself.
    static const int digitAt[10][2] = {{720, 3000},  {720, 2400},  {1320, 2400}, {1920, 2400},
                                       {720, 1800},  {1320, 1800}, {1920, 1800}, {720, 1200},
                                       {1320, 1200}, {1920, 1200}};
    for (int n = 0; n < 10; ++n)
        connect(
            key(FormKit::arrayName("numero", n), QString::number(n), digitAt[n][0], digitAt[n][1]),
            &QPushButton::clicked, this, [this, n] {
                m_engine.digit(n);
                show(true);
            });
    connect(key(QStringLiteral("cmdDot"), QStringLiteral("."), 1320, 3000), &QPushButton::clicked,
            this, [this] {
                m_engine.dot();
                show(true);
            });

    // Operators and their rows are matched by index, and all of them sit in the column at 2520.
    static const char ops[] = {'/', '+', '-', '*'};
    static const int opRow[] = {1200, 3000, 2400, 1800};
    for (int i = 0; i < 4; ++i) {
        const QChar op = QLatin1Char(ops[i]);
        connect(key(FormKit::arrayName("operator", i), QString(op), 2520, opRow[i]),
                &QPushButton::clicked, this, [this, op] {
                    m_engine.operatorKey(op);
                    show(true);
                });
    }

    static const char *const functions[] = {"+/-", "1/X", "%", "Ρίζα"};
    static const int fnAt[4][2] = {{1920, 3000}, {3120, 2400}, {3120, 1800}, {3120, 1200}};
    for (int i = 0; i < 4; ++i) {
        // The index is cast to CalcEngine::Function, so the captions are taken in the order of
        // that enumeration.
        const auto f = static_cast<CalcEngine::Function>(i);
        connect(key(FormKit::arrayName("cmdFunction", i), QString::fromUtf8(functions[i]),
                    fnAt[i][0], fnAt[i][1]),
                &QPushButton::clicked, this, [this, f] {
                    m_engine.function(f);
                    show(false);
                });
    }

    static const char *const memories[] = {"MC", "M+", "MS", "MR"};
    static const int memRow[] = {1200, 3000, 2400, 1800};
    for (int i = 0; i < 4; ++i) {
        // As with the functions, the index order of the captions is taken as the order of
        // CalcEngine::Memory.
        const auto m = static_cast<CalcEngine::Memory>(i);
        connect(key(FormKit::arrayName("cmdMemory", i), QString::fromLatin1(memories[i]), 120,
                    memRow[i]),
                &QPushButton::clicked, this, [this, m] {
                    m_engine.memoryKey(m);
                    show(false);
                });
    }

    // The engine is told of the window before the first show, so the display reflects what
    // windowOpened does.
    m_engine.windowOpened();
    show(false);
    m_equal->setFocus();
}

frmCalcu *frmCalcu::bringForward()
{
    // The factory runs only when the calculator has to be loaded. The last callback gives "=" the
    // focus either way.
    return ChildWindow::open<frmCalcu>([] { return new frmCalcu; }, ChildWindow::Frame::Fixed,
                                       [](frmCalcu *w) { w->m_equal->setFocus(); });
}

QPushButton *frmCalcu::key(const QString &name, const QString &caption, int left, int top,
                           int width)
{
    auto *b = FormKit::button(this, name, caption, left, top, width, 495);
    // No key becomes a default button that Return would press; Return is handled by the event
    // filter instead.
    b->setAutoDefault(false);
    return b;
}

void frmCalcu::show(bool focusBack)
{
    m_display->setText(m_engine.display());
    m_mem->setText(m_engine.memoryShown() ? QStringLiteral("M") : QString());
    if (focusBack)
        m_equal->setFocus();
}

void frmCalcu::cmdEqual_Click()
{
    // equals returns false when the result overflows. The message is shown and the display is
    // still refreshed.
    if (!m_engine.equals())
        Ui::msg(QStringLiteral("Το αποτέλεσμα ξεπερνά τα όρια των αριθμών."), MsgButtons::Ok,
                MsgIcon::Critical, QStringLiteral("Operation Aborted"));
    show(true);
}

bool frmCalcu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_equal && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and Enter press "=" and take the same path as a click.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_equal->click();
            return true;
        }
        const QString text = key->text();
        if (key->key() == Qt::Key_Backspace || (text.size() == 1 && text.at(0).isPrint())) {
            // Backspace goes to the engine as character 8, and any single printable character goes
            // as typed. Every other key, Tab for example, falls through to the default handling.
            m_engine.typed(key->key() == Qt::Key_Backspace ? QChar(8) : text.at(0));
            show(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
