/*
 * Looks the key up in QPixmapCache and, on a miss, calls make and caches its picture.
 */
#include "platform/KeptPicture.h"

#include <QPixmapCache>

QPixmap KeptPicture::get(const QString &key, const std::function<QPixmap()> &make)
{
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = make();
        QPixmapCache::insert(key, picture);
    }
    return picture;
}
