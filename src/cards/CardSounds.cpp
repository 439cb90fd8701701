#include "cards/CardSounds.h"

#include <QtGlobal>

static void registerCards()
{
    Q_INIT_RESOURCE(cards);
}

namespace {

QString sound(const char *file)
{
    // A static library's resources must be registered before first use.
    static const bool done = (registerCards(), true);
    Q_UNUSED(done);
    return QStringLiteral(":/cards/") + QString::fromLatin1(file);
}

} // namespace

namespace CardSounds {

QString click()
{
    return sound("NIMClick.wav");
}

QString over()
{
    return sound("NIMOver.wav");
}

} // namespace CardSounds
