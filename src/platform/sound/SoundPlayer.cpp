// The sound player, a module of its own: Qt Multimedia, and the sound server's libraries with
// it, load the first time the program plays a sound, never at start-up.
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

// Plays the sound at source, stopping the one playing; a null source only stops. Called on one
// thread with an event loop of its own, which the player lives and ends with.
extern "C" Q_DECL_EXPORT void kordalinPlaySound(const QUrl *source)
{
    static QPointer<QSoundEffect> sound;
    if (sound)
        sound->stop();
    if (!source)
        return;
    if (!sound) {
        sound = new QSoundEffect;
        QObject::connect(QThread::currentThread(), &QThread::finished, sound,
                         &QObject::deleteLater);
    }
    if (sound->source() != *source)
        sound->setSource(*source);
    sound->play();
}
