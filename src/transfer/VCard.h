#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// One contact as a vCard (RFC 6350; version 3.0 files read too): the properties the cards
// exchange, and every other line kept as read so a rewrite does not lose it.
struct VCard
{
    QString uid;
    // "individual" unless the file says otherwise ("group" for a distribution list).
    QString kind;
    QString firstName;
    QString lastName;
    QDate birthday;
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
    // Unfolded content lines of the properties above we do not map.
    QStringList otherLines;

    [[nodiscard]] bool isContact() const
    {
        return kind.isEmpty() || kind == QLatin1String("individual");
    }

    // No value for text that holds no card; error names why.
    [[nodiscard]] static std::optional<VCard> parse(const QByteArray &data,
                                                    QString *error = nullptr);
    // Version 4.0, UTF-8, CRLF, lines folded at 75 octets.
    [[nodiscard]] QByteArray write() const;
};
