/*
 * Wraps one sound device and turns its mode changes into loop restarts and end reports.
 * CreateDevice picks the MIDI synthesizer or the Qt device by format and routes the device's
 * OnModeChanged through PostNotify. PostNotify queues one call to Notify on the Qt event loop, and
 * Notify reads the device's mode at that time. Depending on that mode, Notify updates isPlaying_,
 * restarts the playback when Continue is set, and calls OnFinished. Play, Stop, Pause and Resume
 * reach the device only once it is open.
 */
#include "sound/PzMediaPlayer.h"

#include "sound/MediaBackend.h"
#include "sound/MidiSynth.h"
#include "sound/QtMediaDevice.h"

#include <QFileInfo>

namespace sound {

TPzMediaPlayer::TPzMediaPlayer() = default;

TPzMediaPlayer::~TPzMediaPlayer()
{
    // OnFinished is cleared first, so nothing reaches the owner while the device is torn down.
    OnFinished = nullptr;
    device_.reset();
}

void TPzMediaPlayer::SetFilename(const std::string& name)
{
    filename_ = name;
    // A name that is not a file keeps the previous device and open state.
    if (QFileInfo(QString::fromStdString(name)).isFile()) {
        CreateDevice();
        Open();
    }
}

bool TPzMediaPlayer::HasPositionAndLength() const
{
    return format_ == TSoundFormat::sfMIDI || format_ == TSoundFormat::sfMP3 || format_ == TSoundFormat::sfWMA;
}

int64_t TPzMediaPlayer::Position() const
{
    return device_ && HasPositionAndLength() ? device_->Position() : 0;
}

int64_t TPzMediaPlayer::Length() const
{
    return device_ && HasPositionAndLength() ? device_->Length() : 0;
}

void TPzMediaPlayer::CreateDevice()
{
    isOpen_ = false;
    device_.reset();
    const QString file = QString::fromStdString(filename_);
    // Without a file or an audio output there is no device: the player stays closed, and every
    // playback call does nothing.
    if (!QFileInfo(file).isFile() || !AudioOutputAvailable())
        return;
    if (format_ == TSoundFormat::sfMIDI)
        device_ = std::make_unique<TMidiSynth>(file);
    else
        device_ = std::make_unique<TQtMediaDevice>(file);
    device_->OnModeChanged = [this] { PostNotify(); };
}

void TPzMediaPlayer::Open()
{
    if (!device_)
        CreateDevice();
    // Opening needs a parent and a device that is not NotReady; until then Play only records the
    // request.
    if (device_ && !isOpen_ && parent_ && device_->Mode() != TDeviceMode::NotReady)
        isOpen_ = true;
}

void TPzMediaPlayer::Close()
{
    Stop();
    device_.reset();
    isOpen_ = false;
}

void TPzMediaPlayer::Play()
{
    // Stop also clears playRequested_, which is therefore set again afterwards, even when the
    // player is closed.
    Stop();
    if (isOpen_)
        device_->Play();
    playRequested_ = true;
}

void TPzMediaPlayer::Stop()
{
    playRequested_ = false;
    if (isOpen_)
        device_->Stop();
    isPlaying_ = false;
}

void TPzMediaPlayer::Pause()
{
    if (isOpen_)
        device_->Pause();
}

void TPzMediaPlayer::Resume()
{
    if (isOpen_)
        device_->Resume();
}

void TPzMediaPlayer::PostNotify()
{
    // Changes made before the queued call runs are covered by that one call.
    if (notifyPending_)
        return;
    notifyPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            notifyPending_ = false;
            Notify();
        },
        Qt::QueuedConnection);
}

void TPzMediaPlayer::Notify()
{
    if (!device_)
        return;
    switch (device_->Mode()) {
    case TDeviceMode::NotReady:
        isOpen_ = false;
        isPlaying_ = false;
        break;
    case TDeviceMode::Stopped:
        isPlaying_ = false;
        // A requested, looping playback that stopped is restarted from the start, and Finished is
        // still reported for each round.
        if (playRequested_ && continue_ && isOpen_) {
            device_->Seek(0);
            device_->Play();
            isPlaying_ = true;
            playRequested_ = true;
        }
        Finished();
        break;
    case TDeviceMode::Playing:
        // A second Playing report counts as the end when the position has reached the length; with
        // no known length it keeps playing.
        if (isPlaying_) {
            // The device's own position and length, which WAV has too: a WAV that has just
            // been restarted is not at its end.
            const int64_t length = device_->Length();
            isPlaying_ = length <= 0 || device_->Position() < length;
            if (!isPlaying_) {
                if (continue_)
                    Play();
                else
                    Finished();
            }
        } else {
            isPlaying_ = true;
        }
        break;
    case TDeviceMode::Paused:
        isPlaying_ = false;
        break;
    }
}

void TPzMediaPlayer::Finished()
{
    if (OnFinished)
        OnFinished(this);
}

} // namespace sound
