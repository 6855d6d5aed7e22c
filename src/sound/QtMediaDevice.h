#pragma once

#include "sound/SoundDevice.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QString>

namespace sound {

// WAV, MP3 and WMA files through Qt Multimedia. Position and length are in milliseconds.
class TQtMediaDevice : public TSoundDevice {
public:
    explicit TQtMediaDevice(const QString& fileName);
    ~TQtMediaDevice() override;

    TDeviceMode Mode() const override { return CurrentMode(); }
    void Play() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Seek(int64_t position) override;
    int64_t Position() const override;
    int64_t Length() const override;

private:
    void StateChanged(QMediaPlayer::PlaybackState state);

    QAudioOutput output_;
    QMediaPlayer player_;
    bool broken_ = false; // the file could not be decoded; stays silent
};

} // namespace sound
