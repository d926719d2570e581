// The interface's sound effects, in a module of their own: the host loads it
// with the first sound, so the audio stack stays out of the start-up.

#include <QSoundEffect>

extern "C" Q_DECL_EXPORT QObject *vynCreateSoundEffect(QObject *parent)
{
    return new QSoundEffect(parent);
}
