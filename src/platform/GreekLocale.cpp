/*
 * Makes the Greek locale Qt's default and formats and reads numbers, amounts and dates in it,
 * whatever the machine's own language. install() sets the default locale at once but adds the
 * native-dialog attribute and the Greek Qt translation only when an application exists. Typed
 * dates go through typedDate, which tries a parted form and then a run-together form, completes a
 * two-digit year with fullYear, and keeps only dates holdable() allows. amount() passes its value
 * through round2 before formatting it with two decimals.
 */
#include "platform/GreekLocale.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace GreekLocale {

void install()
{
    QLocale::setDefault(locale());
    auto *app = QCoreApplication::instance();
    if (!app)
        return;
    // Qt's own dialogs and menus speak Greek through our translation; the desktop's native
    // dialogs would follow the machine's language instead, so Qt draws them itself.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The translator is parented to the application, so this pointer clears when that application
    // is destroyed and a later one gets a new translator. It is set even when the load fails, so a
    // missing file is not tried again while the application lives.
    static QPointer<QTranslator> installed;
    if (installed)
        return;
    auto *translator = new QTranslator(app);
    if (translator->load(QStringLiteral(":/i18n/qt_el.qm")))
        QCoreApplication::installTranslator(translator);
    installed = translator;
}

QLocale locale()
{
    return QLocale(QLocale::Greek, QLocale::Greece);
}

QString amount(double value)
{
    return locale().toString(round2(value), 'f', 2);
}

QString plainNumber(double value)
{
    QLocale l = locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // With 'f' there is never an exponent, and the shortest precision gives the fewest digits that
    // read back as the same double: 1234.5 gives "1234,5".
    return l.toString(value, 'f', QLocale::FloatingPointShortest);
}

QString date(const QDate &d)
{
    if (!d.isValid())
        return {};
    const int y = d.year();
    // Only inside 1000..9999 does the year have exactly the four digits the hand-built text below
    // writes.
    if (y < 1000 || y > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    // Written by hand: a list of many dates spends most of its time in the format parser.
    const char16_t text[10] = {char16_t(u'0' + d.day() / 10),
                               char16_t(u'0' + d.day() % 10),
                               u'/',
                               char16_t(u'0' + d.month() / 10),
                               char16_t(u'0' + d.month() % 10),
                               u'/',
                               char16_t(u'0' + y / 1000),
                               char16_t(u'0' + (y / 100) % 10),
                               char16_t(u'0' + (y / 10) % 10),
                               char16_t(u'0' + y % 10)};
    // Day and month always take two digits, so 5 June 2026 gives "05/06/2026".
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QDate parseDate(const QString &text)
{
    // Unlike typedDate, only "/" separates the parts and the year must have four digits; blanks
    // around the whole are allowed.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // QDate rejects dates such as 31/02/2026, and those come back as a null date.
    return d.isValid() ? d : QDate();
}

bool holdable(const QDate &d)
{
    return d.isValid() && d.year() >= FirstYear && d.year() <= LastYear;
}

QDate typedDate(const QString &text, int thisYear, DateKind kind)
{
    return typedDate(
        text, [thisYear] { return thisYear; }, kind);
}

QDate typedDate(const QString &text, const std::function<int()> &thisYear, DateKind kind)
{
    QString t = text;
    // A mask's unfilled places, such as "15/06/____", lose their "_" and then their blanks, so
    // only what was typed is matched.
    t.remove(QLatin1Char('_'));
    t = t.trimmed();
    static const QRegularExpression parted(QStringLiteral(
        "^(\\d{1,2})\\s*[/.\\-\\s]\\s*(\\d{1,2})\\s*[/.\\-\\s]\\s*(\\d{4}|\\d{2})$"));
    // Day and month take exactly two digits each here, so only six or eight digits match: "150625"
    // is day 15, month 06, year 25.
    static const QRegularExpression run(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})$"));
    auto m = parted.match(t);
    if (!m.hasMatch())
        m = run.match(t);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    // thisYear() is called only here, for a two-digit year, so a four-digit year never consults
    // the clock.
    if (m.captured(3).size() == 2)
        year = fullYear(year, thisYear(), kind);
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    // A year of four digits below FirstYear, such as "0050", matches the pattern but is refused
    // here.
    return holdable(d) ? d : QDate();
}

int fullYear(int twoDigits, int thisYear, DateKind kind)
{
    // The year with the given last two digits in thisYear's century. For example, Present in 2090
    // with "30" gives 2030, which is at most 2040, so the result is 2130.
    const int year = thisYear - thisYear % 100 + twoDigits;
    if (kind == DateKind::Past)
        return year > thisYear ? year - 100 : year;
    if (year > thisYear + 50)
        return year - 100;
    if (year <= thisYear - 50)
        return year + 100;
    return year;
}

QString typedDateForm()
{
    return QStringLiteral("Η ημερομηνία δεν διαβάζεται.\nΓράψτε ημέρα, μήνα και έτος "
                          "(από %1 έως %2), π.χ. 15/06/2026, 5/6/26 ή 15.06.2026.")
        .arg(FirstYear)
        .arg(LastYear);
}

std::optional<double> parseAmount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = locale().toDouble(t, &ok);
    // The finiteness check refuses infinity and NaN even when the locale reads them.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double round2(double value)
{
    if (!std::isfinite(value))
        return value;
    // Rounding the shortest decimal form, so 1,005 (stored as 1,00499...) gives 1,01.
    char buf[64];
    // Multiplying by 100 and printing with 15 significant digits drops the binary error: 1.005
    // times 100 is 100.49999999999999, which prints as "100.5" and rounds to 101, giving 1.01.
    std::snprintf(buf, sizeof buf, "%.15g", value * 100.0);
    const double r = std::round(std::strtod(buf, nullptr)) / 100.0;
    // Negative zero compares equal to zero and becomes plain 0.0, so a small negative amount does
    // not show as "-0,00".
    return r == 0.0 ? 0.0 : r;
}

} // namespace GreekLocale
