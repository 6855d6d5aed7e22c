#pragma once

namespace sound {

// Chooses Qt Multimedia's FFmpeg back end unless the user named one in QT_MEDIA_BACKEND: of
// the two Debian ships it is the one that decodes WAV, MP3 and WMA with what is installed
// (the GStreamer one needs extra plugin packages and crashes without them). Must run before
// the first use of Qt Multimedia; later calls do nothing.
void SelectMediaBackend();

// True when the system has an audio output. Without one nothing is opened at all: Qt's
// back end must not be asked to play into a missing sink.
bool AudioOutputAvailable();

// The General MIDI sound font MIDI music is rendered with.
inline constexpr const char* kSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";

} // namespace sound
