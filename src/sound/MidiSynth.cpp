#include "sound/MidiSynth.h"

#include "sound/MediaBackend.h"

#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>

namespace sound {

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * sizeof(int16_t);

} // namespace

void TMidiSynth::FluidDeleter::operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
void TMidiSynth::FluidDeleter::operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
void TMidiSynth::FluidDeleter::operator()(fluid_player_t* player) const
{
    fluid_player_stop(player);
    delete_fluid_player(player);
}

TMidiSynth::TMidiSynth(const QString& fileName)
{
    if (!Load(fileName))
        SetMode(TDeviceMode::NotReady);
}

TMidiSynth::~TMidiSynth()
{
    OnModeChanged = nullptr;
    if (sink_)
        sink_->stop();
    player_.reset(); // before the synthesizer it plays on
}

bool TMidiSynth::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    midi_ = file.readAll();
    if (!fluid_is_midifile(QFile::encodeName(fileName).constData()))
        return false;

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(device.preferredFormat().sampleRate() > 0 ? device.preferredFormat().sampleRate() : 44100);
    format.setChannelCount(kChannels);
    format.setSampleFormat(QAudioFormat::Int16);

    settings_.reset(new_fluid_settings());
    // The player advances with the samples rendered, not with a clock thread of its own.
    fluid_settings_setstr(settings_.get(), "player.timing-source", "sample");
    fluid_settings_setnum(settings_.get(), "synth.sample-rate", format.sampleRate());
    synth_.reset(new_fluid_synth(settings_.get()));
    if (!synth_ || fluid_synth_sfload(synth_.get(), kSoundFontPath, 1) == FLUID_FAILED)
        return false;

    sink_ = std::make_unique<QAudioSink>(device, format);
    renderer_.open(QIODevice::ReadOnly);
    return true;
}

bool TMidiSynth::EnsurePlayer()
{
    if (player_)
        return true;
    player_.reset(new_fluid_player(synth_.get()));
    if (!player_ || fluid_player_add_mem(player_.get(), midi_.constData(), midi_.size()) == FLUID_FAILED) {
        player_.reset();
        return false;
    }
    return true;
}

void TMidiSynth::Play()
{
    if (Mode() == TDeviceMode::NotReady || Mode() == TDeviceMode::Playing)
        return;
    // A finished or stopped FluidSynth player does not start over reliably; a fresh one does.
    if (rewind_ || ended_)
        player_.reset();
    rewind_ = false;
    ended_ = false;
    if (!EnsurePlayer())
        return;
    fluid_player_play(player_.get());
    // The sink stays open between playbacks: reopening it takes the sound server a while.
    if (sink_->state() == QAudio::SuspendedState)
        sink_->resume();
    else if (sink_->state() == QAudio::StoppedState)
        sink_->start(&renderer_);
    SetMode(TDeviceMode::Playing);
}

void TMidiSynth::Stop()
{
    if (Mode() == TDeviceMode::NotReady)
        return;
    Silence();
    rewind_ = true;
    SetMode(TDeviceMode::Stopped);
}

void TMidiSynth::Pause()
{
    if (Mode() != TDeviceMode::Playing)
        return;
    sink_->suspend();
    SetMode(TDeviceMode::Paused);
}

void TMidiSynth::Resume()
{
    if (Mode() != TDeviceMode::Paused)
        return;
    sink_->resume();
    SetMode(TDeviceMode::Playing);
}

void TMidiSynth::Seek(int64_t position)
{
    if (Mode() != TDeviceMode::Playing && Mode() != TDeviceMode::Paused)
        rewind_ = position == 0; // the next Play starts over
    else if (player_)
        fluid_player_seek(player_.get(), static_cast<int>(position));
}

int64_t TMidiSynth::Position() const
{
    if (!player_)
        return 0;
    // The player runs on for a grace period after the last event; the tune ends there.
    return std::min<int64_t>(fluid_player_get_current_tick(player_.get()), Length());
}

int64_t TMidiSynth::Length() const
{
    return player_ ? fluid_player_get_total_ticks(player_.get()) : 0;
}

void TMidiSynth::Silence()
{
    if (player_)
        fluid_player_stop(player_.get());
    fluid_synth_all_sounds_off(synth_.get(), -1);
    sink_->suspend();
}

void TMidiSynth::Finish()
{
    if (Mode() != TDeviceMode::Playing || !ended_)
        return;
    Silence();
    SetMode(TDeviceMode::Stopped);
}

void TMidiSynth::Render(int16_t* samples, int frames)
{
    if (ended_) {
        std::memset(samples, 0, static_cast<size_t>(frames) * kBytesPerFrame);
        return;
    }
    fluid_synth_write_s16(synth_.get(), frames, samples, 0, kChannels, samples, 1, kChannels);
    const int total = fluid_player_get_total_ticks(player_.get());
    const bool done = fluid_player_get_status(player_.get()) == FLUID_PLAYER_DONE ||
                      (total > 0 && fluid_player_get_current_tick(player_.get()) >= total);
    if (done && !ended_.exchange(true))
        QMetaObject::invokeMethod(&renderer_, [this] { Finish(); }, Qt::QueuedConnection);
}

qint64 TMidiSynth::Renderer::bytesAvailable() const
{
    return QIODevice::bytesAvailable() + (1 << 16); // rendered on demand: always more
}

qint64 TMidiSynth::Renderer::readData(char* data, qint64 maxSize)
{
    const int frames = static_cast<int>(maxSize / kBytesPerFrame);
    synth_.Render(reinterpret_cast<int16_t*>(data), frames);
    return static_cast<qint64>(frames) * kBytesPerFrame;
}

} // namespace sound
