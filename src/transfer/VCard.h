#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One contact as a vCard. Versions 2.1, 3.0 and 4.0 are read as devices write them (quoted-
// printable with soft breaks, character sets, base64 blocks, bare 2.1 types, folded lines);
// only 4.0 is written. Every property is kept in the order read, re-encoded to 4.0, so a
// rewrite changes only what the mapped fields changed.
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
        // The line as a 4.0 file had it, written back while its value is unchanged.
        QString raw;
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
    };
    // Every whole contact of the text; none when it holds no whole vCard. Error names what was
    // wrong, and cut says where a text that ends inside a contact stops holding whole ones.
    [[nodiscard]] static QList<VCard> parseAll(const QByteArray &data, QString *error = nullptr,
                                               CutShort *cut = nullptr);
    // The first contact of the text.
    [[nodiscard]] static std::optional<VCard> parse(const QByteArray &data,
                                                    QString *error = nullptr);
    // Version 4.0, UTF-8, CRLF, lines folded at 75 octets.
    [[nodiscard]] QByteArray write() const;
};
