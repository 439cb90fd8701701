#include "transfer/VCard.h"

#include <QList>

namespace {

struct Line
{
    QString name;
    QStringList types;
    QString valueParam;
    QString value;
    QString raw;
};

// Splits at separators outside double quotes.
QStringList splitOutsideQuotes(const QString &s, QChar sep)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (const QChar c : s) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == sep && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// Splits a structured value at unescaped separators and undoes the escapes.
QStringList components(const QString &value, QChar sep)
{
    QStringList out;
    QString cur;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            cur += (n == QLatin1Char('n') || n == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : n;
        } else if (c == sep) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

QString unescaped(const QString &value)
{
    return components(value, QChar()).join(QString());
}

std::optional<Line> parseLine(const QString &raw)
{
    const QStringList head = splitOutsideQuotes(raw, QLatin1Char(':'));
    if (head.size() < 2)
        return std::nullopt;
    Line l;
    l.raw = raw;
    l.value = raw.mid(head.first().size() + 1);
    const QStringList params = splitOutsideQuotes(head.first(), QLatin1Char(';'));
    l.name = params.first().section(QLatin1Char('.'), -1).trimmed().toUpper();
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QString p = params.at(i);
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QStringLiteral("TYPE") : p.left(eq).trimmed().toUpper();
        QString val = eq < 0 ? p : p.mid(eq + 1);
        val.remove(QLatin1Char('"'));
        if (key == QLatin1String("TYPE")) {
            for (const QString &t : val.split(QLatin1Char(','), Qt::SkipEmptyParts))
                l.types << t.trimmed().toLower();
        } else if (key == QLatin1String("VALUE")) {
            l.valueParam = val.trimmed().toLower();
        }
    }
    return l;
}

QDate parseDate(const QString &v)
{
    const QString d = v.section(QLatin1Char('T'), 0, 0).trimmed();
    for (const char *format : {"yyyyMMdd", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(d, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return {};
}

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c != QLatin1Char('\r'))
            out += c;
    }
    return out;
}

// Folds at 75 octets without cutting a UTF-8 sequence.
void appendFolded(QByteArray &out, const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    qsizetype start = 0;
    int limit = 75;
    while (bytes.size() - start > limit) {
        qsizetype cut = start + limit;
        while (cut > start && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += bytes.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        limit = 74;
    }
    out += bytes.mid(start);
    out += "\r\n";
}

} // namespace

std::optional<VCard> VCard::parse(const QByteArray &data, QString *error)
{
    auto fail = [error](const char *why) {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    // Unfold on bytes, so a character split by a fold joins up again.
    QByteArray text = data;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QList<QByteArray> lines;
    for (const QByteArray &l : text.split('\n')) {
        if ((l.startsWith(' ') || l.startsWith('\t')) && !lines.isEmpty())
            lines.last() += l.mid(1);
        else if (!l.trimmed().isEmpty())
            lines << l;
    }
    VCard c;
    bool begun = false;
    bool ended = false;
    for (const QByteArray &bytes : lines) {
        const auto parsed = parseLine(QString::fromUtf8(bytes));
        if (!parsed)
            continue;
        const Line &l = *parsed;
        if (!begun) {
            if (l.name == QLatin1String("BEGIN") &&
                l.value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0)
                begun = true;
            continue;
        }
        if (l.name == QLatin1String("END")) {
            ended = true;
            break;
        }
        const bool home = l.types.contains(QLatin1String("home"));
        const bool work = l.types.contains(QLatin1String("work"));
        bool used = true;
        if (l.name == QLatin1String("VERSION") || l.name == QLatin1String("PRODID") ||
            l.name == QLatin1String("FN")) {
            // Written anew.
        } else if (l.name == QLatin1String("UID")) {
            c.uid = unescaped(l.value).trimmed();
        } else if (l.name == QLatin1String("KIND") ||
                   l.name == QLatin1String("X-ADDRESSBOOKSERVER-KIND")) {
            c.kind = unescaped(l.value).trimmed().toLower();
        } else if (l.name == QLatin1String("N")) {
            const QStringList n = components(l.value, QLatin1Char(';'));
            c.lastName = n.value(0);
            c.firstName = n.value(1);
        } else if (l.name == QLatin1String("BDAY") && l.valueParam != QLatin1String("text") &&
                   !c.birthday.isValid()) {
            c.birthday = parseDate(l.value);
            used = c.birthday.isValid();
        } else if (l.name == QLatin1String("TITLE") && c.title.isEmpty()) {
            c.title = unescaped(l.value);
        } else if (l.name == QLatin1String("ORG") && c.org.isEmpty()) {
            c.org = components(l.value, QLatin1Char(';')).value(0);
        } else if (l.name == QLatin1String("CATEGORIES")) {
            for (const QString &cat : components(l.value, QLatin1Char(',')))
                if (!cat.trimmed().isEmpty())
                    c.categories << cat.trimmed();
        } else if (l.name == QLatin1String("ADR") && work && c.workStreet.isEmpty()) {
            c.workStreet = components(l.value, QLatin1Char(';')).value(2);
        } else if (l.name == QLatin1String("ADR") && !work && c.homeStreet.isEmpty() &&
                   c.homeCity.isEmpty() && c.homePostCode.isEmpty()) {
            const QStringList a = components(l.value, QLatin1Char(';'));
            c.homeStreet = a.value(2);
            c.homeCity = a.value(3);
            c.homeRegion = a.value(4);
            c.homePostCode = a.value(5);
        } else if (l.name == QLatin1String("TEL")) {
            QString number = unescaped(l.value).trimmed();
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            auto take = [&number](QString &slot) {
                if (!slot.isEmpty())
                    return false;
                slot = number;
                return true;
            };
            if (l.types.contains(QLatin1String("cell")))
                used = take(c.mobile);
            else if (l.types.contains(QLatin1String("fax")))
                used = !work && take(c.homeFax);
            else if (l.types.contains(QLatin1String("pager")) ||
                     l.types.contains(QLatin1String("video")) ||
                     l.types.contains(QLatin1String("textphone")))
                used = false;
            else if (work)
                used = take(c.workPhone) || take(c.workPhone2);
            else
                used = take(c.homePhone) || take(c.homePhone2);
        } else if (l.name == QLatin1String("EMAIL") && c.email.isEmpty()) {
            c.email = unescaped(l.value).trimmed();
        } else if (l.name == QLatin1String("URL") && c.url.isEmpty()) {
            c.url = l.value.trimmed();
        } else {
            used = false;
        }
        if (!used && l.name != QLatin1String("BEGIN"))
            c.otherLines << l.raw;
        (void)home;
    }
    if (!begun)
        return fail("no BEGIN:VCARD");
    if (!ended)
        return fail("no END:VCARD");
    return c;
}

QByteArray VCard::write() const
{
    QByteArray out;
    const auto line = [&out](const QString &l) { appendFolded(out, l); };
    const auto text = [&line](const char *name, const QString &value) {
        if (!value.isEmpty())
            line(QString::fromLatin1(name) + QLatin1Char(':') + escaped(value));
    };
    line(QStringLiteral("BEGIN:VCARD"));
    line(QStringLiteral("VERSION:4.0"));
    line(QStringLiteral("PRODID:-//Kordalin//Kordalin//EL"));
    text("UID", uid);
    if (!isContact())
        text("KIND", kind);
    QString fn = (firstName + QLatin1Char(' ') + lastName).trimmed();
    if (fn.isEmpty())
        fn = !org.isEmpty() ? org : email;
    line(QStringLiteral("FN:") + escaped(fn));
    line(QStringLiteral("N:") + escaped(lastName) + QLatin1Char(';') + escaped(firstName) +
         QStringLiteral(";;;"));
    if (birthday.isValid() && birthday.year() >= 0 && birthday.year() <= 9999)
        line(QStringLiteral("BDAY:") + birthday.toString(QStringLiteral("yyyyMMdd")));
    text("TITLE", title);
    text("ORG", org);
    if (!categories.isEmpty()) {
        QStringList cats;
        for (const QString &cat : categories)
            cats << escaped(cat);
        line(QStringLiteral("CATEGORIES:") + cats.join(QLatin1Char(',')));
    }
    if (!homeStreet.isEmpty() || !homeCity.isEmpty() || !homeRegion.isEmpty() ||
        !homePostCode.isEmpty())
        line(QStringLiteral("ADR;TYPE=home:;;") + escaped(homeStreet) + QLatin1Char(';') +
             escaped(homeCity) + QLatin1Char(';') + escaped(homeRegion) + QLatin1Char(';') +
             escaped(homePostCode) + QLatin1Char(';'));
    if (!workStreet.isEmpty())
        line(QStringLiteral("ADR;TYPE=work:;;") + escaped(workStreet) + QStringLiteral(";;;;"));
    const auto tel = [&line](const char *types, const QString &number) {
        if (!number.isEmpty())
            line(QStringLiteral("TEL;TYPE=") + QString::fromLatin1(types) + QLatin1Char(':') +
                 escaped(number));
    };
    tel("cell", mobile);
    tel("home", homePhone);
    tel("home", homePhone2);
    tel("work", workPhone);
    tel("work", workPhone2);
    tel("\"home,fax\"", homeFax);
    text("EMAIL", email);
    if (!url.isEmpty())
        line(QStringLiteral("URL:") +
             QString(url).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')));
    for (const QString &other : otherLines)
        line(other);
    line(QStringLiteral("END:VCARD"));
    return out;
}
