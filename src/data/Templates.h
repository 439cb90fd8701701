#pragma once

#include <QString>
#include <QStringList>

// The two template data files, written by the build from the schema and seed SQL compiled
// into this library.
namespace Templates {

// Resource paths of the scripts that make the file called fileName (Database::MainFileName
// or Database::UsersFileName), schema first, in name order.
[[nodiscard]] QStringList scripts(const QString &fileName);

// Writes both files into folder, replacing older ones. The users file's "Admin" password is
// stored as adminPasswordHash (the hash of the empty text).
[[nodiscard]] bool write(const QString &folder, const QString &adminPasswordHash,
                         QString *error = nullptr);

} // namespace Templates
