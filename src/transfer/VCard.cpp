#include "transfer/VCard.h"

#include "platform/CodePage.h"

#include <QCryptographicHash>
#include <QStringDecoder>

#include <cctype>

namespace {

using Property = VCard::Property;
using Param = VCard::Param;
using Role = VCard::Role;

enum class Version { V21, V30, V40 };
enum class Encoding { Plain, QuotedPrintable, Base64 };

// Splits a line's head at separators outside double quotes. Quotes count only in the
// parameters, after the first separator: a name holds none, so a stray one there is a letter.
QStringList splitOutsideQuotes(const QString &s, QChar sep)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (const QChar c : s) {
        if (c == QLatin1Char('"') && !out.isEmpty())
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

// The places of the parts read and written in the structured values N and ADR.
enum NPart : qsizetype { Family = 0, Given = 1 };
enum AdrPart : qsizetype { Extended = 1, Street = 2, Locality = 3, Region = 4, PostCode = 5 };

// The first of a list of values (a text value's only one), or none.
QString firstOf(const QStringList &values)
{
    return values.isEmpty() ? QString() : values.constFirst();
}

// Splits a structured value at unescaped separators and undoes the escapes; a null separator
// splits nowhere.
QStringList components(const QString &value, QChar sep)
{
    QStringList out;
    QString cur;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            cur += (n == QLatin1Char('n') || n == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : n;
        } else if (c == sep && !sep.isNull()) {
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
    return components(value, QChar()).constFirst();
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

QString joinEscaped(const QStringList &parts, QChar sep)
{
    QStringList out;
    for (const QString &p : parts)
        out << escaped(p);
    return out.join(sep);
}

// The encoding a physical line announces in a parameter of its own (ENCODING=, or the bare 2.1
// word), so its continuation lines can be told apart. Another parameter that only holds the
// word announces nothing.
Encoding encodingOf(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    const QList<QByteArray> params = (colon < 0 ? line : line.left(colon)).toUpper().split(';');
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray &param = params.at(i);
        const qsizetype eq = param.indexOf('=');
        const QByteArray key = eq < 0 ? QByteArray() : param.left(eq).trimmed();
        const QByteArray value = param.mid(eq + 1).replace('"', QByteArray()).trimmed();
        if (!key.isEmpty() && key != "ENCODING")
            continue;
        if (value == "QUOTED-PRINTABLE")
            return Encoding::QuotedPrintable;
        if (value == "BASE64" || (value == "B" && !key.isEmpty()))
            return Encoding::Base64;
    }
    return Encoding::Plain;
}

struct Line
{
    QByteArray text;
    // Where its first physical line begins in the data, and where its last one's break ends.
    qsizetype offset = 0;
    qsizetype end = 0;
};

// Whether a line that is no property (no colon, or words before it rather than a name) goes
// on the value before it, which is a property of a contact, not its BEGIN or END.
bool continues(const QList<Line> &out, const QByteArray &l)
{
    if (out.isEmpty())
        return false;
    const QByteArray last = out.last().text.trimmed().toUpper();
    if (last.startsWith("BEGIN") || last.startsWith("END"))
        return false;
    const qsizetype colon = l.indexOf(':');
    if (colon < 0)
        return true;
    const qsizetype semicolon = l.indexOf(';');
    const QByteArray name = l.left(semicolon >= 0 && semicolon < colon ? semicolon : colon);
    return name.trimmed().contains(' ');
}

// Content lines with folds, quoted-printable soft breaks and 2.1 base64 blocks joined up. Done
// on bytes, so a character split by a fold joins up again.
QList<Line> logicalLines(const QByteArray &data)
{
    QList<Line> out;
    Encoding open = Encoding::Plain;
    for (qsizetype at = 0; at <= data.size();) {
        qsizetype end = at;
        while (end < data.size() && data.at(end) != '\n' && data.at(end) != '\r')
            ++end;
        const QByteArray l = data.mid(at, end - at);
        const qsizetype offset = at;
        at = end +
             (end + 1 < data.size() && data.at(end) == '\r' && data.at(end + 1) == '\n' ? 2 : 1);
        const qsizetype lineEnd = std::min(at, data.size());
        if (!out.isEmpty() && open == Encoding::QuotedPrintable && out.last().text.endsWith('=')) {
            out.last().text.chop(1);
            out.last().text += l;
            out.last().end = lineEnd;
        } else if (!out.isEmpty() && (l.startsWith(' ') || l.startsWith('\t'))) {
            out.last().text += l.mid(1);
            out.last().end = lineEnd;
        } else if (!out.isEmpty() && open == Encoding::Base64 && !l.trimmed().isEmpty() &&
                   !l.contains(':')) {
            out.last().text += l.trimmed();
            out.last().end = lineEnd;
        } else if (l.trimmed().isEmpty()) {
            open = Encoding::Plain;
        } else if (l.startsWith('#')) {
            // A comment, as 2.1 writers leave them: no value of anything.
        } else {
            out << Line{l, offset, lineEnd};
            open = encodingOf(l);
        }
    }
    // A line break inside a value, as some 2.1 writers leave an address's lines: kept in the
    // value, encoded already or as the break it was.
    QList<Line> joined;
    for (Line &l : out) {
        if (!continues(joined, l.text)) {
            joined << std::move(l);
            continue;
        }
        QByteArray &last = joined.last().text;
        if (!(encodingOf(last) == Encoding::QuotedPrintable && last.toUpper().endsWith("=0A")))
            last += '\n';
        last += l.text;
        joined.last().end = l.end;
    }
    return joined;
}

QByteArray quotedPrintable(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) == '=' && i + 2 < in.size() &&
            std::isxdigit(static_cast<unsigned char>(in.at(i + 1))) &&
            std::isxdigit(static_cast<unsigned char>(in.at(i + 2)))) {
            out += static_cast<char>(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
            continue;
        }
        out += in.at(i);
    }
    return out;
}

// Whether bytes that are not wholly UTF-8 are UTF-8 with a few damaged bytes: more whole
// multi-byte characters than broken ones. Text in a one-byte code page has next to none whole.
bool mostlyUtf8(const QByteArray &bytes)
{
    qsizetype whole = 0;
    qsizetype broken = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes.at(i));
        const int length = lead < 0x80                    ? 1
                           : lead >= 0xC2 && lead <= 0xDF ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        int n = 1;
        while (n < length && i + n < bytes.size() &&
               (static_cast<unsigned char>(bytes.at(i + n)) & 0xC0) == 0x80)
            ++n;
        if (n != length)
            ++broken;
        else if (length > 1)
            ++whole;
        i += n;
    }
    return whole > broken;
}

// The text in its character set; without one, UTF-8, a damaged byte becoming a replacement
// character, unless the bytes are not UTF-8 at all: then the character set the contact's other
// values declare, or else the Greek Windows code page older phones and programs use here, and
// codePage says so.
QString decodeText(const QByteArray &bytes, const QString &charset, const QString &contactCharset,
                   bool *codePage)
{
    *codePage = false;
    if (!charset.isEmpty()) {
        QStringDecoder named(charset.toLatin1().constData());
        if (named.isValid())
            return named.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError() || mostlyUtf8(bytes))
        return text;
    *codePage = true;
    if (!contactCharset.isEmpty()) {
        QStringDecoder declared(contactCharset.toLatin1().constData());
        if (declared.isValid() &&
            contactCharset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0)
            return declared.decode(bytes);
    }
    return CodePage::fromWin1253(bytes);
}

bool isUriProperty(const QString &name)
{
    return name == QLatin1String("URL") || name == QLatin1String("PHOTO") ||
           name == QLatin1String("LOGO") || name == QLatin1String("SOUND") ||
           name == QLatin1String("KEY") || name == QLatin1String("UID") ||
           name == QLatin1String("GEO");
}

// A 2.1 value as 4.0 text: newlines, backslashes and (outside lists and addresses of the
// web) commas escaped; the escaped semicolon, comma and colon (in addresses of the web) stay.
QString fromVersion21(const QString &text, const QString &name)
{
    const bool commas = !isUriProperty(name) && name != QLatin1String("CATEGORIES");
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size() &&
            (text.at(i + 1) == QLatin1Char(';') || text.at(i + 1) == QLatin1Char(',') ||
             text.at(i + 1) == QLatin1Char(':') || text.at(i + 1) == QLatin1Char('\\'))) {
            out += c;
            out += text.at(++i);
        } else if (c == QLatin1Char('\\')) {
            out += QStringLiteral("\\\\");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char(',') && commas) {
            out += QStringLiteral("\\,");
        } else if (c != QLatin1Char('\r')) {
            out += c;
        }
    }
    return out;
}

QString newlinesEscaped(QString text)
{
    text.remove(QLatin1Char('\r'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

// The media type of a base64 block from its 2.1 or 3.0 type ("JPEG", "image/png").
QString mediaType(const QString &name, const QStringList &types)
{
    for (const QString &t : types)
        if (t.contains(QLatin1Char('/')))
            return t;
    QString format = types.isEmpty() ? QString() : types.first();
    if (format == QLatin1String("jpg"))
        format = QStringLiteral("jpeg");
    if (format.isEmpty())
        return QStringLiteral("application/octet-stream");
    if (name == QLatin1String("SOUND"))
        return QStringLiteral("audio/") + format;
    if (name == QLatin1String("KEY"))
        return QStringLiteral("application/") + format;
    return QStringLiteral("image/") + format;
}

QStringList typesOf(const Property &p)
{
    QStringList out;
    for (const Param &param : p.params)
        if (param.name == QLatin1String("TYPE"))
            for (const QString &v : param.values)
                out << v.toLower();
    return out;
}

// One content line in 4.0 form; no value for a line that is not a property.
std::optional<Property> parseProperty(const QByteArray &line, Version version,
                                      const QString &contactCharset)
{
    bool quoted = false;
    bool parameters = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
        if (line.at(i) == '"' && parameters)
            quoted = !quoted;
        else if (line.at(i) == ':' && !quoted)
            colon = i;
        else if (line.at(i) == ';' && !quoted)
            parameters = true;
    }
    if (colon < 0)
        return std::nullopt;
    const QStringList head =
        splitOutsideQuotes(QString::fromUtf8(line.left(colon)), QLatin1Char(';'));
    Property p;
    const QString fullName = head.first().trimmed();
    const qsizetype dot = fullName.lastIndexOf(QLatin1Char('.'));
    p.group = dot < 0 ? QString() : fullName.left(dot);
    p.name = fullName.mid(dot + 1).toUpper();
    if (p.name.isEmpty())
        return std::nullopt;
    QString encoding;
    QString charset;
    QStringList types;
    bool pref = false;
    QList<Param> others;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QString &raw = head.at(i);
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        // A name of a parameter is a word; what else a stray quote let into it would break the
        // line when written.
        const QString key = eq < 0 ? QString()
                                   : raw.left(eq)
                                         .remove(QLatin1Char('"'))
                                         .remove(QLatin1Char(':'))
                                         .remove(QLatin1Char(';'))
                                         .trimmed()
                                         .toUpper();
        QString value = eq < 0 ? raw.trimmed() : raw.mid(eq + 1);
        value.remove(QLatin1Char('"'));
        const QString upper = value.trimmed().toUpper();
        if (key.isEmpty() && value.isEmpty())
            continue;
        if (key == QLatin1String("ENCODING") ||
            (key.isEmpty() &&
             (upper == QLatin1String("QUOTED-PRINTABLE") || upper == QLatin1String("BASE64") ||
              upper == QLatin1String("8BIT") || upper == QLatin1String("7BIT")))) {
            encoding = upper;
        } else if (key == QLatin1String("CHARSET")) {
            charset = value.trimmed();
        } else if (key.isEmpty() || key == QLatin1String("TYPE")) {
            for (const QString &t : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString type = t.trimmed().toLower();
                if (type == QLatin1String("pref") && version != Version::V40)
                    pref = true;
                else if (!type.isEmpty())
                    types << type;
            }
        } else if (key == QLatin1String("VALUE") && upper == QLatin1String("URL")) {
            others << Param{key, {QStringLiteral("uri")}};
        } else if (key == QLatin1String("VALUE") && upper == QLatin1String("BINARY")) {
            // Said by the data URI below.
        } else {
            others << Param{key, value.split(QLatin1Char(','))};
        }
    }
    QByteArray bytes = line.mid(colon + 1);
    bool codePage = false;
    const bool base64 = encoding == QLatin1String("BASE64") || encoding == QLatin1String("B");
    if (base64) {
        QByteArray data = bytes.simplified();
        data.replace(' ', QByteArray());
        p.value = QStringLiteral("data:") + mediaType(p.name, types) + QStringLiteral(";base64,") +
                  QString::fromLatin1(data);
        types.clear();
    } else {
        const bool qp = encoding == QLatin1String("QUOTED-PRINTABLE");
        if (qp)
            bytes = quotedPrintable(bytes);
        const QString text = decodeText(bytes, charset, contactCharset, &codePage);
        if (version == Version::V21)
            p.value = fromVersion21(text, p.name);
        else
            p.value = qp || text.contains(QLatin1Char('\n')) ? newlinesEscaped(text) : text;
    }
    // A 4.0 line is written back as it came while nothing changes it; one that was not UTF-8
    // after all is written as read.
    p.head = line.left(colon);
    if (!types.isEmpty())
        p.params << Param{QStringLiteral("TYPE"), types};
    if (pref)
        p.params << Param{QStringLiteral("PREF"), {QStringLiteral("1")}};
    p.params += others;
    return p;
}

QDate parseDate(const QString &v, bool *withoutYear)
{
    *withoutYear = false;
    const QString d = v.section(QLatin1Char('T'), 0, 0).trimmed();
    for (const char *format : {"yyyyMMdd", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(d, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    // Month and day alone, in a leap year so 29 February stays.
    const QString monthDay =
        d.startsWith(QLatin1String("--")) ? d.mid(2).remove(QLatin1Char('-')) : QString();
    const QDate date(2000, monthDay.left(2).toInt(), monthDay.mid(2).toInt());
    if (monthDay.size() != 4 || !date.isValid())
        return {};
    *withoutYear = true;
    return date;
}

// An address of the web as its field holds it: the escapes some programs put in (http\://)
// undone, on one line.
QString urlText(const QString &value)
{
    return unescaped(value).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).trimmed();
}

// The address as a value: only the backslash is escaped, as a URI needs nothing else.
QString urlValue(const QString &url)
{
    return QString(url)
        .remove(QLatin1Char('\n'))
        .remove(QLatin1Char('\r'))
        .replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// The street line of an address's parts: the street, then the extended part, where some
// programs put the flat ("Apt 10") and webmail the whole address.
QString streetOf(const QStringList &parts)
{
    const QString street = parts.value(Street);
    const QString extended = parts.value(Extended);
    if (extended.isEmpty())
        return street;
    return street.isEmpty() ? extended : street + QStringLiteral(", ") + extended;
}

QString telNumber(const QString &value)
{
    QString number = unescaped(value).trimmed();
    if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        number = number.mid(4);
    return number;
}

// Fills the mapped field a property feeds, when it is the first of its kind; its role.
Role take(VCard &c, const Property &p, bool *categoriesSeen)
{
    const QString &n = p.name;
    const QStringList types = typesOf(p);
    const bool work = types.contains(QLatin1String("work"));
    if (n == QLatin1String("VERSION"))
        return Role::Version;
    if (n == QLatin1String("UID") && c.uid.isEmpty()) {
        c.uid = unescaped(p.value).trimmed();
        return Role::Uid;
    }
    if (n == QLatin1String("FN"))
        return Role::Fn;
    if (n == QLatin1String("KIND") || n == QLatin1String("X-ADDRESSBOOKSERVER-KIND"))
        c.kind = unescaped(p.value).trimmed().toLower();
    if (n == QLatin1String("N") && c.firstName.isEmpty() && c.lastName.isEmpty()) {
        const QStringList parts = components(p.value, QLatin1Char(';'));
        c.lastName = parts.value(Family);
        c.firstName = parts.value(Given);
        return Role::N;
    }
    if (n == QLatin1String("BDAY") && !c.birthday.isValid()) {
        bool valueText = false;
        for (const Param &param : p.params)
            valueText =
                valueText || (param.name == QLatin1String("VALUE") &&
                              param.values.join(QString()).toLower() == QLatin1String("text"));
        if (!valueText)
            c.birthday = parseDate(p.value, &c.birthdayWithoutYear);
        // The year some programs write in place of none, and say so in a parameter of theirs.
        for (const Param &param : p.params)
            if (param.name == QLatin1String("X-APPLE-OMIT-YEAR") && c.birthday.isValid() &&
                firstOf(param.values).trimmed().toInt() == c.birthday.year()) {
                c.birthday = QDate(2000, c.birthday.month(), c.birthday.day());
                c.birthdayWithoutYear = true;
            }
        return c.birthday.isValid() ? Role::Bday : Role::None;
    }
    if (n == QLatin1String("TITLE") && c.title.isEmpty()) {
        c.title = unescaped(p.value);
        return Role::Title;
    }
    if (n == QLatin1String("ORG") && c.org.isEmpty()) {
        c.org = firstOf(components(p.value, QLatin1Char(';')));
        return Role::Org;
    }
    if (n == QLatin1String("CATEGORIES")) {
        for (const QString &cat : components(p.value, QLatin1Char(',')))
            if (!cat.trimmed().isEmpty())
                c.categories << cat.trimmed();
        *categoriesSeen = true;
        return Role::Categories;
    }
    if (n == QLatin1String("ADR") && work && c.workStreet.isEmpty()) {
        c.workStreet = streetOf(components(p.value, QLatin1Char(';')));
        return Role::WorkAdr;
    }
    if (n == QLatin1String("ADR") && !work && c.homeStreet.isEmpty() && c.homeCity.isEmpty() &&
        c.homePostCode.isEmpty() && c.homeRegion.isEmpty()) {
        const QStringList a = components(p.value, QLatin1Char(';'));
        c.homeStreet = streetOf(a);
        c.homeCity = a.value(Locality);
        c.homeRegion = a.value(Region);
        c.homePostCode = a.value(PostCode);
        return Role::HomeAdr;
    }
    if (n == QLatin1String("TEL")) {
        const QString number = telNumber(p.value);
        auto slot = [&number](QString &field, Role role) {
            if (!field.isEmpty() || number.isEmpty())
                return Role::None;
            field = number;
            return role;
        };
        if (types.contains(QLatin1String("cell")))
            return slot(c.mobile, Role::Mobile);
        if (types.contains(QLatin1String("fax")))
            return work ? Role::None : slot(c.homeFax, Role::HomeFax);
        if (types.contains(QLatin1String("pager")) || types.contains(QLatin1String("video")) ||
            types.contains(QLatin1String("textphone")))
            return Role::None;
        if (work) {
            const Role r = slot(c.workPhone, Role::WorkPhone);
            return r != Role::None ? r : slot(c.workPhone2, Role::WorkPhone2);
        }
        const Role r = slot(c.homePhone, Role::HomePhone);
        return r != Role::None ? r : slot(c.homePhone2, Role::HomePhone2);
    }
    if (n == QLatin1String("EMAIL") && c.email.isEmpty()) {
        c.email = unescaped(p.value).trimmed();
        return c.email.isEmpty() ? Role::None : Role::Email;
    }
    if (n == QLatin1String("URL") && c.url.isEmpty()) {
        c.url = urlText(p.value);
        return c.url.isEmpty() ? Role::None : Role::Url;
    }
    return Role::None;
}

// A contact whose N gives no name takes it from FN: "Surname, First name", or the last word as
// the surname. An FN that only repeats the company or the e-mail, as a company's contact and our
// own writer have it, names no person.
void nameFromFn(VCard &c, const QList<Property> &properties)
{
    if (!c.firstName.isEmpty() || !c.lastName.isEmpty())
        return;
    for (const Property &p : properties) {
        if (p.name != QLatin1String("FN"))
            continue;
        const QString fn = unescaped(p.value).simplified();
        if (fn.isEmpty())
            continue;
        if (fn == c.org.simplified() || fn == c.email.simplified())
            return;
        const qsizetype comma = fn.indexOf(QLatin1Char(','));
        const qsizetype space = fn.lastIndexOf(QLatin1Char(' '));
        if (comma > 0) {
            c.lastName = fn.left(comma).trimmed();
            c.firstName = fn.mid(comma + 1).trimmed();
        } else {
            c.lastName = fn.mid(space + 1);
            c.firstName = space < 0 ? QString() : fn.left(space);
        }
        return;
    }
}

// A contact of its lines, each property with its bytes: from `from` (the end of the contact
// before) to the end of `begin`, the BEGIN line, then each property's, then to the end of
// `close`, the END line. No data gives a contact without bytes (a cut one).
std::optional<VCard> parseCard(const QList<Line> &lines, const QByteArray &data = {},
                               qsizetype from = 0, qsizetype begin = 0, qsizetype close = 0)
{
    Version version = Version::V30;
    for (const Line &l : lines) {
        const QByteArray upper = l.text.trimmed().toUpper();
        if (upper.startsWith("VERSION:")) {
            const QByteArray v = upper.mid(8).trimmed();
            version = v.startsWith("2.")   ? Version::V21
                      : v.startsWith("4.") ? Version::V40
                                           : Version::V30;
            break;
        }
    }
    // The character set the contact declares on any of its values, for those that declare none.
    QString contactCharset;
    for (const Line &line : lines) {
        const QByteArray &l = line.text;
        const qsizetype colon = l.indexOf(':');
        const QByteArray head = (colon < 0 ? l : l.left(colon)).toUpper();
        if (const qsizetype at = head.indexOf(";CHARSET="); at >= 0) {
            QByteArray named = head.mid(at + 9).split(';').constFirst();
            contactCharset = QString::fromLatin1(named.replace('"', QByteArray()).trimmed());
            break;
        }
    }
    VCard c;
    c.version = version == Version::V21 ? 21 : version == Version::V40 ? 40 : 30;
    const bool bytes = !data.isEmpty();
    if (bytes)
        c.opening = data.mid(from, begin - from);
    qsizetype piece = begin;
    bool categoriesSeen = false;
    for (const Line &l : lines) {
        auto p = parseProperty(l.text, version, contactCharset);
        // A BEGIN or END behind a group is no property: written back, it would end the contact.
        if (!p || p->name == QLatin1String("BEGIN") || p->name == QLatin1String("END"))
            continue;
        if (bytes) {
            p->lead = data.mid(piece, l.offset - piece);
            p->original = data.mid(l.offset, l.end - l.offset);
            piece = l.end;
        }
        p->role = take(c, *p, &categoriesSeen);
        c.properties << *p;
    }
    if (bytes)
        c.closing = data.mid(piece, close - piece);
    nameFromFn(c, c.properties);
    return c;
}

// A contact inside the contact becomes the value of the property before it when that one has
// none (2.1's "AGENT:" on a line of its own), or of an AGENT of its own: one line, its breaks
// and separators escaped as the card's version reads them back.
void attachNested(QList<Line> &card, const QList<Line> &nested, bool version21)
{
    QByteArray value;
    for (const Line &line : nested) {
        if (!value.isEmpty())
            value += '\n';
        value += line.text;
    }
    if (!version21) {
        QByteArray escapedValue;
        for (const char c : std::as_const(value)) {
            if (c == '\\' || c == ',' || c == ';')
                escapedValue += '\\';
            escapedValue += c == '\n' ? QByteArray("\\n") : QByteArray(1, c);
        }
        value = escapedValue;
    }
    const qsizetype end = nested.isEmpty() ? 0 : nested.last().end;
    if (!card.isEmpty() && card.last().text.trimmed().endsWith(':') &&
        !card.last().text.trimmed().toUpper().startsWith("VERSION")) {
        card.last().text = card.last().text.trimmed() + value;
        card.last().end = end;
        return;
    }
    card << Line{"AGENT:" + value, nested.isEmpty() ? 0 : nested.first().offset, end};
}

// A 4.0 value as 2.1 writes it: breaks as they are, commas bare, the escaped semicolon kept.
QString toVersion21(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        if (n == QLatin1Char('n') || n == QLatin1Char('N'))
            out += QStringLiteral("\r\n");
        else if (n == QLatin1Char(';'))
            out += QStringLiteral("\\;");
        else if (n == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else
            out += n;
    }
    return out;
}

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Quoted-printable, with soft breaks so no line passes 76 octets; the first line starts after
// a head of `used` octets.
QByteArray quotedPrintableText(const QByteArray &bytes, qsizetype used, const QByteArray &eol)
{
    QByteArray out;
    qsizetype column = used;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes.at(i));
        const bool last = i + 1 == bytes.size();
        QByteArray token;
        if ((c >= 33 && c <= 126 && c != '=') || (c == ' ' && !last))
            token = QByteArray(1, static_cast<char>(c));
        else
            token = '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        if (column + token.size() > 75) {
            out += '=' + eol;
            column = 0;
        }
        out += token;
        column += token.size();
    }
    return out;
}

// Folds at 75 octets without cutting a UTF-8 sequence.
QByteArray folded(const QByteArray &bytes, const QByteArray &eol)
{
    QByteArray out;
    qsizetype start = 0;
    int limit = 75;
    while (bytes.size() - start > limit) {
        qsizetype cut = start + limit;
        while (cut > start && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += bytes.mid(start, cut - start);
        out += eol + ' ';
        start = cut;
        limit = 74;
    }
    out += bytes.mid(start);
    out += eol;
    return out;
}

// A property's line in the contact's version: its head as the file had it, less the encoding
// and character set it said, which the new value gets again as it needs them. 2.1 takes a
// value beyond ASCII, or with a break, in UTF-8 and quoted-printable; 3.0 and 4.0 in UTF-8
// (a character set the head named when the value fits it), folded.
QByteArray contentLine(const QByteArray &head, const QString &value, int version,
                       const QByteArray &eol)
{
    QList<QByteArray> parts;
    {
        QByteArray cur;
        bool quoted = false;
        for (const char c : head) {
            if (c == '"')
                quoted = !quoted;
            if (c == ';' && !quoted) {
                parts << cur;
                cur.clear();
            } else {
                cur += c;
            }
        }
        parts << cur;
    }
    QByteArray line = parts.first();
    QByteArray charset;
    bool qp = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray &param = parts.at(i);
        const qsizetype eq = param.indexOf('=');
        const QByteArray key = eq < 0 ? QByteArray() : param.left(eq).trimmed().toUpper();
        const QByteArray word = param.mid(eq + 1).replace('"', QByteArray()).trimmed();
        const QByteArray upper = word.toUpper();
        if (key == "CHARSET") {
            charset = word;
            continue;
        }
        if (key == "ENCODING" ||
            (key.isEmpty() && (upper == "QUOTED-PRINTABLE" || upper == "BASE64" ||
                               upper == "8BIT" || upper == "7BIT"))) {
            qp = qp || upper == "QUOTED-PRINTABLE";
            continue;
        }
        line += ';' + param;
    }
    const QString text = version == 21 ? toVersion21(value) : value;
    QByteArray bytes;
    if (!charset.isEmpty()) {
        QStringEncoder named(charset.constData());
        if (named.isValid())
            bytes = named.encode(text);
        if (!named.isValid() || named.hasError())
            charset = "UTF-8";
    }
    if (charset.isEmpty() || charset == "UTF-8")
        bytes = text.toUtf8();
    const bool plain = isAscii(bytes) && !bytes.contains('\n') && !bytes.contains('\r');
    if (version == 21 && !plain && charset.isEmpty())
        charset = "UTF-8";
    qp = version != 40 && (qp || (version == 21 && !plain));
    if (!charset.isEmpty())
        line += ";CHARSET=" + charset;
    if (qp)
        line += ";ENCODING=QUOTED-PRINTABLE";
    line += ':';
    if (qp)
        return line + quotedPrintableText(bytes, line.size(), eol) + eol;
    if (version == 21)
        return line + bytes + eol;
    return folded(line + bytes, eol);
}

// The head of a property the contact did not have, in its version: 2.1 names bare types.
QByteArray headOf(const char *name, const QStringList &types, int version)
{
    QByteArray out(name);
    if (types.isEmpty())
        return out;
    if (version == 21) {
        for (const QString &t : types)
            out += ';' + t.toUpper().toLatin1();
        return out;
    }
    const QByteArray list = types.join(QLatin1Char(',')).toLatin1();
    return out + ";TYPE=" + (version == 40 && types.size() > 1 ? '"' + list + '"' : list);
}

QString dateText(const QDate &d, bool withoutYear)
{
    return withoutYear ? d.toString(QStringLiteral("--MMdd"))
                       : d.toString(QStringLiteral("yyyyMMdd"));
}

QStringList padded(QStringList parts, qsizetype size)
{
    while (parts.size() < size)
        parts << QString();
    return parts;
}

bool allEmpty(const QStringList &parts)
{
    for (const QString &p : parts)
        if (!p.isEmpty())
            return false;
    return true;
}

// The text a single-valued property gives its field.
QString fieldText(const Property &p)
{
    if (p.name == QLatin1String("TEL"))
        return telNumber(p.value);
    if (p.name == QLatin1String("URL"))
        return urlText(p.value);
    if (p.name == QLatin1String("EMAIL") || p.name == QLatin1String("UID"))
        return unescaped(p.value).trimmed();
    return unescaped(p.value);
}

} // namespace

bool VCard::sameMapped(const VCard &o) const
{
    return firstName == o.firstName && lastName == o.lastName && birthday == o.birthday &&
           birthdayWithoutYear == o.birthdayWithoutYear && title == o.title && org == o.org &&
           categories == o.categories && homeStreet == o.homeStreet && homeCity == o.homeCity &&
           homeRegion == o.homeRegion && homePostCode == o.homePostCode &&
           workStreet == o.workStreet && mobile == o.mobile && homePhone == o.homePhone &&
           homePhone2 == o.homePhone2 && workPhone == o.workPhone && workPhone2 == o.workPhone2 &&
           homeFax == o.homeFax && email == o.email && url == o.url;
}

QString VCard::fingerprint() const
{
    const auto hash = [](const QStringList &parts, int length) {
        return QString::fromLatin1(
            QCryptographicHash::hash(parts.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha1)
                .toHex()
                .left(length));
    };
    const QStringList values{firstName,
                             lastName,
                             birthday.toString(Qt::ISODate),
                             birthdayWithoutYear ? QStringLiteral("-") : QString(),
                             title,
                             org,
                             categories.join(QChar(0x1e)),
                             homeStreet,
                             homeCity,
                             homeRegion,
                             homePostCode,
                             workStreet,
                             mobile,
                             homePhone,
                             homePhone2,
                             workPhone,
                             workPhone2,
                             homeFax,
                             email,
                             url};
    return hash({firstName.simplified().toLower(), lastName.simplified().toLower()}, 8) +
           QLatin1Char('.') + hash(values, 16);
}

QList<VCard> VCard::parseAll(const QByteArray &raw, QString *error, CutShort *cut)
{
    // A byte-order mark is skipped; UTF-16 is read as the UTF-8 it holds, its offsets counted
    // back in its own two-byte units.
    QByteArray data = raw;
    qsizetype lead = 0;
    bool wide = false;
    if (raw.startsWith("\xEF\xBB\xBF")) {
        data = raw.mid(3);
        lead = 3;
    } else if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(raw.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                        : QStringDecoder::Utf16BE);
        data = QString(utf16.decode(raw.mid(2))).toUtf8();
        lead = 2;
        wide = true;
    }
    const auto rawOffset = [&](qsizetype offset) {
        return wide ? lead + 2 * QString::fromUtf8(data.left(offset)).size() : lead + offset;
    };
    QList<VCard> out;
    QList<Line> card;
    qsizetype cardOffset = 0;
    // Where the contact's BEGIN line ends, and where the contact before ended.
    qsizetype cardBody = 0;
    qsizetype before = 0;
    bool inside = false;
    bool version21 = false;
    // A contact inside a contact (a 2.1 AGENT): its lines, kept whole as the value of the
    // property before it, or of an AGENT of its own.
    int depth = 0;
    QList<Line> nested;
    for (const Line &l : logicalLines(data)) {
        const QByteArray upper = l.text.trimmed().toUpper();
        const bool begin = upper.startsWith("BEGIN:") && upper.mid(6).trimmed() == "VCARD";
        const bool end = upper.startsWith("END:") || upper == "END";
        if (!inside) {
            if (begin) {
                inside = true;
                card.clear();
                cardOffset = l.offset;
                cardBody = l.end;
                version21 = false;
            }
            continue;
        }
        if (begin || depth > 0) {
            depth += begin ? 1 : end ? -1 : 0;
            nested << l;
            if (depth == 0) {
                attachNested(card, nested, version21);
                nested.clear();
            }
            continue;
        }
        if (end) {
            if (auto c = parseCard(card, data, before, cardBody, l.end))
                out << *c;
            before = l.end;
            inside = false;
            continue;
        }
        if (upper.startsWith("VERSION:"))
            version21 = upper.mid(8).trimmed().startsWith("2.");
        card << l;
    }
    QByteArray rest = data.mid(before);
    // A byte-order mark of UTF-8 stays where it was.
    if (lead > 0 && !wide)
        (out.isEmpty() ? rest : out.first().opening).prepend(raw.left(lead));
    QString why;
    if (inside) {
        why = QStringLiteral("no END:VCARD");
        if (cut) {
            const VCard partial = *parseCard(card);
            *cut = CutShort{rawOffset(cardOffset),
                            partial.uid,
                            (partial.firstName + QLatin1Char(' ') + partial.lastName).trimmed(),
                            {}};
        }
    } else if (out.isEmpty()) {
        why = QStringLiteral("no BEGIN:VCARD");
    }
    if (cut)
        cut->rest = rest;
    if (error)
        *error = why;
    return out;
}

std::optional<VCard> VCard::parse(const QByteArray &data, QString *error)
{
    const QList<VCard> all = parseAll(data, error);
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

QByteArray VCard::write() const
{
    // What the properties as read give, to tell which fields changed.
    const bool fromFile = !properties.isEmpty();
    VCard read;
    if (fromFile) {
        bool seen = false;
        for (const Property &p : properties)
            (void)take(read, p, &seen);
        nameFromFn(read, properties);
    }
    const bool namesChanged = !fromFile || read.firstName != firstName || read.lastName != lastName;
    QString fn = (firstName + QLatin1Char(' ') + lastName).trimmed();
    if (fn.isEmpty())
        fn = !org.isEmpty() ? org : email;

    // A contact read from a file keeps its bytes and its version.
    const bool ownBytes = !opening.isEmpty();
    const int v = ownBytes ? version : 40;
    const QByteArray eol =
        ownBytes && closing.endsWith('\n') && !closing.endsWith("\r\n") ? "\n" : "\r\n";
    QList<Role> present;
    QList<Property> kept;
    // What stood before the properties left out, kept.
    QByteArray leads;
    bool categoriesWritten = false;
    const auto set = [](Property &p, const QString &value) {
        p.value = value;
        p.original.clear();
    };
    const auto single = [&set](Property &p, const QString &field, const QString &value) {
        if (field.isEmpty())
            return false;
        if (fieldText(p) != field)
            set(p, value);
        return true;
    };
    for (Property p : properties) {
        bool keep = true;
        switch (p.role) {
        case Role::None:
            break;
        case Role::Version:
            keep = ownBytes;
            break;
        case Role::Uid:
            keep = single(p, uid, uid);
            break;
        case Role::Fn:
            if (namesChanged && !fn.isEmpty())
                set(p, escaped(fn));
            break;
        case Role::N: {
            QStringList parts = padded(components(p.value, QLatin1Char(';')), 5);
            if (namesChanged && (parts.at(Family) != lastName || parts.at(Given) != firstName)) {
                parts[Family] = lastName;
                parts[Given] = firstName;
                set(p, joinEscaped(parts, QLatin1Char(';')));
            }
            break;
        }
        case Role::Bday:
            keep = birthday.isValid();
            if (keep &&
                (read.birthday != birthday || read.birthdayWithoutYear != birthdayWithoutYear))
                set(p, dateText(birthday, birthdayWithoutYear));
            break;
        case Role::Title:
            keep = single(p, title, escaped(title));
            break;
        case Role::Org: {
            QStringList parts = components(p.value, QLatin1Char(';'));
            if (firstOf(parts) != org) {
                parts[0] = org;
                set(p, joinEscaped(parts, QLatin1Char(';')));
            }
            keep = !allEmpty(parts);
            break;
        }
        case Role::Categories:
            if (read.categories != categories) {
                keep = !categoriesWritten && !categories.isEmpty();
                set(p, joinEscaped(categories, QLatin1Char(',')));
            }
            categoriesWritten = true;
            break;
        case Role::HomeAdr:
        case Role::WorkAdr: {
            QStringList parts = padded(components(p.value, QLatin1Char(';')), 7);
            const QStringList before = parts;
            // A changed street takes the extended part's place too: it held part of the old one.
            const QString &street = p.role == Role::WorkAdr ? workStreet : homeStreet;
            if (streetOf(parts) != street) {
                parts[Extended].clear();
                parts[Street] = street;
            }
            if (p.role == Role::HomeAdr) {
                parts[Locality] = homeCity;
                parts[Region] = homeRegion;
                parts[PostCode] = homePostCode;
            }
            if (parts != before)
                set(p, joinEscaped(parts, QLatin1Char(';')));
            keep = !allEmpty(parts);
            break;
        }
        case Role::Mobile:
        case Role::HomePhone:
        case Role::HomePhone2:
        case Role::WorkPhone:
        case Role::WorkPhone2:
        case Role::HomeFax: {
            const QString &number = p.role == Role::Mobile       ? mobile
                                    : p.role == Role::HomePhone  ? homePhone
                                    : p.role == Role::HomePhone2 ? homePhone2
                                    : p.role == Role::WorkPhone  ? workPhone
                                    : p.role == Role::WorkPhone2 ? workPhone2
                                                                 : homeFax;
            const bool uri =
                p.value.trimmed().startsWith(QLatin1String("tel:"), Qt::CaseInsensitive);
            keep = single(p, number, uri ? QStringLiteral("tel:") + number : escaped(number));
            break;
        }
        case Role::Email:
            keep = single(p, email, escaped(email));
            break;
        case Role::Url:
            keep = single(p, url, urlValue(url));
            break;
        }
        if (!keep) {
            leads += p.lead;
            continue;
        }
        present << p.role;
        kept << p;
    }

    QByteArray out;
    const auto line = [&out, v, &eol](const QByteArray &head, const QString &value) {
        out += contentLine(head, value, v, eol);
    };
    // A contact read from a file gets a line only for a field the card changed.
    const auto changed = [&](Role role) {
        switch (role) {
        case Role::Uid:
            return read.uid != uid;
        case Role::Fn:
        case Role::N:
            return namesChanged;
        case Role::Bday:
            return read.birthday != birthday || read.birthdayWithoutYear != birthdayWithoutYear;
        case Role::Title:
            return read.title != title;
        case Role::Org:
            return read.org != org;
        case Role::Categories:
            return read.categories != categories;
        case Role::HomeAdr:
            return read.homeStreet != homeStreet || read.homeCity != homeCity ||
                   read.homeRegion != homeRegion || read.homePostCode != homePostCode;
        case Role::WorkAdr:
            return read.workStreet != workStreet;
        case Role::Mobile:
            return read.mobile != mobile;
        case Role::HomePhone:
            return read.homePhone != homePhone;
        case Role::HomePhone2:
            return read.homePhone2 != homePhone2;
        case Role::WorkPhone:
            return read.workPhone != workPhone;
        case Role::WorkPhone2:
            return read.workPhone2 != workPhone2;
        case Role::HomeFax:
            return read.homeFax != homeFax;
        case Role::Email:
            return read.email != email;
        case Role::Url:
            return read.url != url;
        case Role::None:
        case Role::Version:
            break;
        }
        return false;
    };
    const auto add = [&](Role role, const QByteArray &head, const QString &value) {
        if (!present.contains(role) && (!ownBytes || changed(role)))
            line(head, value);
    };
    const auto text = [&add, v](Role role, const char *name, const QString &value) {
        if (!value.isEmpty())
            add(role, headOf(name, {}, v), escaped(value));
    };
    if (ownBytes) {
        out += opening;
    } else {
        line("BEGIN", QStringLiteral("VCARD"));
        line("VERSION", QStringLiteral("4.0"));
        if (!fromFile)
            line("PRODID", QStringLiteral("-//Kordalin//Kordalin//EL"));
        text(Role::Uid, "UID", uid);
        if (!fromFile && !isContact() && !kind.isEmpty())
            line("KIND", escaped(kind));
    }
    for (const Property &p : kept) {
        out += p.lead;
        if (!p.original.isEmpty())
            out += p.original;
        else
            line(p.head.isEmpty() ? p.name.toLatin1() : p.head, p.value);
    }
    out += leads;
    // What the contact did not have goes at its end, before END.
    if (ownBytes)
        text(Role::Uid, "UID", uid);
    add(Role::Fn, "FN", escaped(fn));
    // A name read from FN stays there until the card changes it.
    if (!fromFile || (namesChanged && (!firstName.isEmpty() || !lastName.isEmpty())))
        add(Role::N, "N",
            escaped(lastName) + QLatin1Char(';') + escaped(firstName) + QStringLiteral(";;;"));
    if (birthday.isValid() && birthday.year() >= 0 && birthday.year() <= 9999)
        add(Role::Bday, "BDAY", dateText(birthday, birthdayWithoutYear));
    text(Role::Title, "TITLE", title);
    text(Role::Org, "ORG", org);
    if (!categories.isEmpty())
        add(Role::Categories, "CATEGORIES", joinEscaped(categories, QLatin1Char(',')));
    if (!homeStreet.isEmpty() || !homeCity.isEmpty() || !homeRegion.isEmpty() ||
        !homePostCode.isEmpty())
        add(Role::HomeAdr, headOf("ADR", {QStringLiteral("home")}, v),
            QStringLiteral(";;") + escaped(homeStreet) + QLatin1Char(';') + escaped(homeCity) +
                QLatin1Char(';') + escaped(homeRegion) + QLatin1Char(';') + escaped(homePostCode) +
                QLatin1Char(';'));
    if (!workStreet.isEmpty())
        add(Role::WorkAdr, headOf("ADR", {QStringLiteral("work")}, v),
            QStringLiteral(";;") + escaped(workStreet) + QStringLiteral(";;;;"));
    const auto tel = [&add, v](Role role, const QStringList &types, const QString &number) {
        if (!number.isEmpty())
            add(role, headOf("TEL", types, v), escaped(number));
    };
    const QString home = QStringLiteral("home");
    const QString work = QStringLiteral("work");
    tel(Role::Mobile, {QStringLiteral("cell")}, mobile);
    tel(Role::HomePhone, {home}, homePhone);
    tel(Role::HomePhone2, {home}, homePhone2);
    tel(Role::WorkPhone, {work}, workPhone);
    tel(Role::WorkPhone2, {work}, workPhone2);
    tel(Role::HomeFax, {home, QStringLiteral("fax")}, homeFax);
    text(Role::Email, "EMAIL", email);
    if (!url.isEmpty())
        add(Role::Url, "URL", urlValue(url));
    if (ownBytes)
        out += closing;
    else
        line("END", QStringLiteral("VCARD"));
    return out;
}
