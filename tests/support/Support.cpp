#include "support/Support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QXmlStreamReader>
#include <memory>

namespace Support {

void onNextModal(std::function<void(QWidget *)> act, int timeoutMs)
{
    auto timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            // Focus checks need the window active; on a busy machine activation lags the show.
            if (!QTest::qWaitForWindowActive(modal, 3000))
                qWarning("Support::onNextModal: the modal window did not become active");
            act(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            qWarning("Support::onNextModal: no modal window appeared");
            if (QTest::currentTestFunction())
                QTest::qFail("no modal window appeared", __FILE__, __LINE__);
        }
    });
    timer->start();
}

void onceReady(QObject *context, std::function<bool()> ready, std::function<void()> act)
{
    auto *timer = new QTimer(context);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, context, [timer, ready, act] {
        if (!ready())
            return;
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

struct EventGap::State
{
    QTimer timer;
    QElapsedTimer since;
    qint64 longest = 0;
};

EventGap::EventGap()
    : m_state(std::make_unique<State>())
{
    m_state->timer.setInterval(0);
    m_state->since.start();
    QObject::connect(&m_state->timer, &QTimer::timeout, this, [s = m_state.get()] {
        s->longest = std::max(s->longest, s->since.restart());
    });
    m_state->timer.start();
}

EventGap::~EventGap() = default;

qint64 EventGap::longestMs() const
{
    return std::max(m_state->longest, m_state->since.elapsed());
}

qint64 idleGapMs(int ms)
{
    const EventGap gap;
    QEventLoop idle;
    QTimer::singleShot(ms, &idle, &QEventLoop::quit);
    idle.exec();
    return gap.longestMs();
}

namespace {

// How many runnable threads the machine has for each processor, now: 1 on a quiet machine.
double busyFactor()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (!load.open(QIODevice::ReadOnly))
        return 1;
    const double running = load.readAll().split(' ').value(0).toDouble();
    return std::max(1.0, running / std::max(1, QThread::idealThreadCount()));
}

} // namespace

bool liveAsIdle(qint64 longest, qint64 idleBefore, QString *why, qint64 fixedMs)
{
    const qint64 idle = std::max(idleBefore, idleGapMs());
    const double busy = busyFactor();
    const qint64 bound = qint64(double(gapBoundMs(fixedMs)) * busy) + 8 * idle;
    if (why)
        *why = QStringLiteral("longest wait %1 ms, idle loop %2 ms, machine %3 times busy, "
                              "bound %4 ms")
                   .arg(longest)
                   .arg(idle)
                   .arg(busy, 0, 'f', 1)
                   .arg(bound);
    return longest < bound;
}

double rssAnonMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

namespace {

void clickProgressCancel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPGB"))
            if (auto *cancel = w->findChild<QPushButton *>(QStringLiteral("cmdCancel")))
                cancel->click();
}

} // namespace

void cancelWhenProgressShows(QObject *context, int afterMs)
{
    auto shown = std::make_shared<QElapsedTimer>();
    onceReady(
        context,
        [shown, afterMs] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmPGB") && w->isVisible()) {
                    if (!shown->isValid())
                        shown->start();
                    return shown->elapsed() >= afterMs;
                }
            return false;
        },
        clickProgressCancel);
}

void cancelWhenProgressReads(QObject *context, const QString &heading)
{
    onceReady(
        context,
        [heading] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmPGB") && w->isVisible())
                    if (auto *l = w->findChild<QLabel *>(QStringLiteral("lblHeader")))
                        return l->text().startsWith(heading);
            return false;
        },
        clickProgressCancel);
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

} // namespace

QList<PdfWord> pdfWords(const QString &path)
{
    QList<PdfWord> words;
    QXmlStreamReader xml(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const auto at = [&a](const char *n) { return a.value(QLatin1String(n)).toDouble(); };
            PdfWord w;
            w.page = page;
            w.box = QRectF(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            w.text = xml.readElementText();
            words << w;
        }
    }
    return words;
}

int pdfPages(const QString &path)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    for (const QString &line : info.split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

QList<std::pair<QImage, QSizeF>> pictures(const QTextDocument &document)
{
    QList<std::pair<QImage, QSizeF>> out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                const QVariant data = document.resource(QTextDocument::ImageResource, image.name());
                out.append(
                    {QImage::fromData(data.toByteArray()).convertToFormat(QImage::Format_RGB32),
                     QSizeF(image.width(), image.height())});
            }
    return out;
}

} // namespace Support
