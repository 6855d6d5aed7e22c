#pragma once

#include "sound/SoundDevice.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QString>
#include <QUrl>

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
    // Opens the file afresh: Qt 6.4's FFmpeg back end, told to play again after a stop or the
    // end, often reports the end at once and plays nothing (or gets stuck playing); a freshly
    // opened source always plays from the start. Opening a local file takes a millisecond.
    void Reload();

    QUrl source_;
    QAudioOutput output_;
    QMediaPlayer player_;
    bool fresh_ = true;   // the source is opened and has not been played since
    bool broken_ = false; // the file could not be decoded; stays silent
};

} // namespace sound
