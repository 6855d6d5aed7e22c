/*
 * Drives a QMediaPlayer on one file and maps its playback state onto the device's mode. A decode
 * error or invalid media marks the device broken. A broken device reports NotReady, then ignores
 * later state changes and Play. After a stop, Play reopens the source, so each new playback starts
 * from the beginning.
 */
#include "sound/QtMediaDevice.h"

namespace sound {

TQtMediaDevice::TQtMediaDevice(const QString& fileName) : source_(QUrl::fromLocalFile(fileName))
{
    player_.setAudioOutput(&output_);
    // The connections use player_ as their context, so they are dropped when player_ is destroyed.
    QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, &player_,
                     [this](QMediaPlayer::PlaybackState state) { StateChanged(state); });
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this] {
        broken_ = true;
        // The Stopped state this causes is dropped by StateChanged, because broken_ is already
        // set.
        player_.stop();
        SetMode(TDeviceMode::NotReady);
    });
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia) {
            broken_ = true;
            SetMode(TDeviceMode::NotReady);
        }
    });
    player_.setSource(source_);
}

TQtMediaDevice::~TQtMediaDevice()
{
    // Cleared before the stop, so the resulting state change reaches no owner.
    OnModeChanged = nullptr;
    player_.stop();
}

void TQtMediaDevice::StateChanged(QMediaPlayer::PlaybackState state)
{
    if (broken_)
        return;
    switch (state) {
    case QMediaPlayer::StoppedState: SetMode(TDeviceMode::Stopped); break;
    case QMediaPlayer::PlayingState: SetMode(TDeviceMode::Playing); break;
    case QMediaPlayer::PausedState: SetMode(TDeviceMode::Paused); break;
    }
}

void TQtMediaDevice::Reload()
{
    player_.setSource(QUrl());
    player_.setSource(source_);
    fresh_ = true;
}

void TQtMediaDevice::Play()
{
    // Playing already: nothing happens, so there is no restart mid-play. A paused player goes on
    // from its position, because only a stopped one is reloaded.
    if (broken_ || player_.playbackState() == QMediaPlayer::PlayingState)
        return;
    // The constructor's opening counts as fresh, so the first Play does not reload.
    if (player_.playbackState() == QMediaPlayer::StoppedState && !fresh_)
        Reload();
    fresh_ = false;
    player_.play();
}

void TQtMediaDevice::Stop()
{
    player_.stop();
}

void TQtMediaDevice::Pause()
{
    if (player_.playbackState() == QMediaPlayer::PlayingState)
        player_.pause();
}

void TQtMediaDevice::Resume()
{
    // Resumes only from a pause; a stopped player stays stopped.
    if (player_.playbackState() == QMediaPlayer::PausedState)
        player_.play();
}

void TQtMediaDevice::Seek(int64_t position)
{
    // Stopped, the next Play starts from the beginning anyway.
    if (player_.playbackState() != QMediaPlayer::StoppedState)
        player_.setPosition(position);
}

int64_t TQtMediaDevice::Position() const
{
    // At the end of the media the last position report may lag behind a busy machine; the
    // end is the length.
    return player_.mediaStatus() == QMediaPlayer::EndOfMedia ? player_.duration() : player_.position();
}

int64_t TQtMediaDevice::Length() const
{
    return player_.duration();
}

} // namespace sound
