#pragma once

#include "data/Database.h"
#include "session/MainMod.h"
#include "support/TestData.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

// Cards and their look-up rows for the card window's tests.
namespace CardFixture {

// Inserts a card with the given columns (stored names); the rest stay Null. Its code.
inline qint64 addCardWith(TestData &data, const QVariantMap &values)
{
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << Database::quoted(it.key());
        marks << QStringLiteral("?");
        binds << it.value();
    }
    if (!data.exec(QStringLiteral("INSERT INTO Cards (%1) VALUES (%2)")
                       .arg(cols.join(','), marks.join(',')),
                   binds))
        return 0;
    return data.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

inline qint64 addCard(TestData &data, const QString &surname, const QString &name = QString())
{
    return addCardWith(data,
                       {{QStringLiteral("επωνυμο"), surname},
                        {QStringLiteral("ονομα"), name.isNull() ? QStringLiteral("Όνομα") : name}});
}

// A small red picture file.
inline QByteArray pngBytes()
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Empties the look-up tables that the templates fill, so a test sees only its own rows.
inline void clearLookups(TestData &data)
{
    data.exec(QStringLiteral("DELETE FROM CardKategory"));
    data.exec(QStringLiteral("DELETE FROM NameDay"));
    for (int n = 1; n <= 4; ++n)
        data.exec(QStringLiteral("DELETE FROM Combo%1").arg(n));
}

// The card window on that data folder, with no look-up rows (the window fixture has put the
// rest of the shared state back already).
inline void startOn(TestData &data)
{
    MainMod::gDataPath = data.folder();
    clearLookups(data);
}

} // namespace CardFixture
