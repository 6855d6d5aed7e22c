#pragma once

#include "sound/SoundDevice.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sound {

// The media player's own format codes; MP3 and WMA are in the other order than in packages.
enum class TSoundFormat : uint8_t { sfUnknown = 0, sfWAV = 1, sfMIDI = 2, sfMP3 = 3, sfWMA = 4 };

// Plays one sound file through the audio back end: MIDI through FluidSynth, everything else
// through Qt Multimedia. Loops when Continue is set, restarting on the device's end
// notification; nothing polls while a sound plays. Without an audio output, or with a file
// the back end cannot decode, it stays closed and silent; every call still returns at once.
class TPzMediaPlayer : public QObject {
public:
    TPzMediaPlayer();
    ~TPzMediaPlayer() override;

    QObject* Parent() const { return parent_; }
    void SetParent(QObject* parent) { parent_ = parent; }
    const std::string& Filename() const { return filename_; }
    void SetFilename(const std::string& name);
    TSoundFormat SoundFormat() const { return format_; }
    void SetSoundFormat(TSoundFormat format) { format_ = format; }
    bool Continue() const { return continue_; }
    void SetContinue(bool value) { continue_ = value; }
    bool isPlaying() const { return isPlaying_; }
    bool isOpen() const { return isOpen_; }
    // Set by Play, cleared by Stop: a playback was asked for, heard or not.
    bool PlayRequested() const { return playRequested_; }
    // The device's values for MIDI (ticks), MP3 and WMA (milliseconds); 0 for other formats.
    int64_t Position() const;
    int64_t Length() const;

    void Open();
    void Close();
    void Play();
    void Stop();
    void Pause();
    void Resume();

    std::function<void(TPzMediaPlayer* sender)> OnFinished;

private:
    bool HasPositionAndLength() const;
    void CreateDevice();
    // Device notifications arrive later, as window messages did; the handler looks at the
    // device's mode as it is then. Several changes before that make one notification.
    void PostNotify();
    void Notify();
    void Finished();

    QObject* parent_ = nullptr; // not owned
    std::string filename_;
    TSoundFormat format_ = TSoundFormat::sfUnknown;
    bool continue_ = false;
    bool isPlaying_ = false;
    bool isOpen_ = false;
    bool playRequested_ = false;
    bool notifyPending_ = false;
    std::unique_ptr<TSoundDevice> device_;
};

} // namespace sound
