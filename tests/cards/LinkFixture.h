#pragma once

#include "support/TestData.h"

#include <QFile>
#include <QString>

// Links and linked files for the link tests.
namespace LinkFixture {

inline qint64 addLink(TestData &data, qint64 card, const QString &description, const QString &path)
{
    data.exec(QStringLiteral("INSERT INTO Links (codecards, \"ΠΕΡΙΓΡΑΦΗ\", \"ΣΥΝΔΕΣΗ\") "
                             "VALUES (?, ?, ?)"),
              {card, description, path});
    return data.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// Writes a file; its path.
inline QString writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

} // namespace LinkFixture
