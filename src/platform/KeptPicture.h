#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

// A picture made once and kept in Qt's picture cache under its key, made again only if the cache
// let it go. The key names everything the picture depends on.
namespace KeptPicture {

QPixmap get(const QString &key, const std::function<QPixmap()> &make);

} // namespace KeptPicture
