#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One contact as a vCard. Versions 2.1, 3.0 and 4.0 are read as devices write them (quoted-
// printable with soft breaks, character sets, base64 blocks, bare 2.1 types, folded lines,
// 2.1's comment lines). A contact read from a file keeps its bytes: a rewrite writes again
// only the properties the mapped fields changed, in the contact's own version, and every other
// line (comments, unmapped properties, undeclared 8-bit text) as it came. A contact made here
// is written in 4.0.
struct VCard
{
    struct Param
    {
        QString name;
        QStringList values;
    };
    // What a property feeds; None for everything the cards do not map.
    enum class Role {
        None,
        Version,
        Uid,
        Fn,
        N,
        Bday,
        Title,
        Org,
        Categories,
        HomeAdr,
        WorkAdr,
        Mobile,
        HomePhone,
        HomePhone2,
        WorkPhone,
        WorkPhone2,
        HomeFax,
        Email,
        Url,
    };
    struct Property
    {
        QString group;
        QString name;
        QList<Param> params;
        // The value as 4.0 text, escapes included.
        QString value;
        // The property's lines as the file had them, written back while its value is unchanged;
        // empty once changed.
        QByteArray original;
        // What stood between it and the property before (comments, blank lines), kept.
        QByteArray lead;
        // Its name and parameters as the file had them, kept when its value is written anew.
        QByteArray head;
        Role role = Role::None;
    };

    QString uid;
    // "individual" unless the file says otherwise ("group" for a distribution list).
    QString kind;
    QString firstName;
    QString lastName;
    QDate birthday;
    // A birthday given as month and day only ("--0410"); birthday then holds them in a leap year.
    bool birthdayWithoutYear = false;
    QString title;
    QString org;
    QStringList categories;
    QString homeStreet;
    QString homeCity;
    QString homeRegion;
    QString homePostCode;
    QString workStreet;
    QString mobile;
    QString homePhone;
    QString homePhone2;
    QString workPhone;
    QString workPhone2;
    QString homeFax;
    QString email;
    QString url;
    // Every property as read, in 4.0 form; empty for a contact made here.
    QList<Property> properties;
    // The file's bytes from the end of the contact before to the end of this one's BEGIN line,
    // and from its last property to the end of its END line; empty for a contact made here.
    QByteArray opening;
    QByteArray closing;
    // 21, 30 or 40, as the contact says (30 when it does not).
    int version = 40;

    [[nodiscard]] bool isContact() const
    {
        return kind.isEmpty() || kind == QLatin1String("individual");
    }
    // The same values in every field the cards map.
    [[nodiscard]] bool sameMapped(const VCard &other) const;
    // What tells a contact without a UID apart: a hash of its name, a dot, a hash of every
    // mapped value. Contacts of the same name share the first part.
    [[nodiscard]] QString fingerprint() const;

    // A text that ends inside a contact: where that contact begins, and its UID and name as far
    // as they could be read.
    struct CutShort
    {
        qsizetype offset = -1;
        QString uid;
        QString name;
        // Whatever follows the last whole contact (the cut one among it), kept on a rewrite.
        QByteArray rest;
    };
    // Every whole contact of the text; none when it holds no whole vCard. Error names what was
    // wrong, and cut says where a text that ends inside a contact stops holding whole ones.
    [[nodiscard]] static QList<VCard> parseAll(const QByteArray &data, QString *error = nullptr,
                                               CutShort *cut = nullptr);
    // The first contact of the text.
    [[nodiscard]] static std::optional<VCard> parse(const QByteArray &data,
                                                    QString *error = nullptr);
    // A contact read from a file: its own bytes, with the properties the fields changed written
    // in its version (2.1 stays 2.1: a value beyond ASCII in UTF-8 and quoted-printable). One
    // made here: version 4.0, UTF-8, CRLF, lines folded at 75 octets.
    [[nodiscard]] QByteArray write() const;
};
