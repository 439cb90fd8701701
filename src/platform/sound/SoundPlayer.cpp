// The sound player, a module of its own: Qt Multimedia, and the sound server's libraries with
// it, load the first time the program plays a sound, never at start-up.
#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

// Plays the sound at source, stopping the one playing; a null source only stops.
extern "C" Q_DECL_EXPORT void kordalinPlaySound(const QUrl *source)
{
    static QPointer<QSoundEffect> sound;
    if (sound)
        sound->stop();
    if (!source)
        return;
    if (!sound)
        sound = new QSoundEffect(QCoreApplication::instance());
    if (sound->source() != *source)
        sound->setSource(*source);
    sound->play();
}
