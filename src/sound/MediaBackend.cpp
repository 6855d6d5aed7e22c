/*
 * Picks the Qt Multimedia back end once, through a static initialized on the first call, and
 * checks for a default audio output only after that choice.
 */
#include "sound/MediaBackend.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QtGlobal>

namespace sound {

void SelectMediaBackend()
{
    static const bool selected = [] {
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    (void)selected;
}

bool AudioOutputAvailable()
{
    SelectMediaBackend();
    return !QMediaDevices::defaultAudioOutput().isNull();
}

} // namespace sound
