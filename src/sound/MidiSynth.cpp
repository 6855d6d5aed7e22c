#include "sound/MidiSynth.h"

#include "sound/MediaBackend.h"

#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace sound {

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * sizeof(int16_t);
// Half the usual rate: the General MIDI sound font's samples hardly reach higher, and both
// the synthesis and the kept tune take half as much.
constexpr int kSampleRate = 22050;
// About three minutes at that rate; a longer tune is synthesized on every playback.
constexpr qsizetype kMaxTuneBytes = qsizetype(16) << 20;
// What the worker renders at a time: about 0.19 s.
constexpr int kBlockFrames = 4096;
constexpr qsizetype kBlockBytes = qsizetype(kBlockFrames) * kBytesPerFrame;

} // namespace

void TMidiSynth::FluidDeleter::operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
void TMidiSynth::FluidDeleter::operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
void TMidiSynth::FluidDeleter::operator()(fluid_player_t* player) const
{
    fluid_player_stop(player);
    delete_fluid_player(player);
}

TMidiSynth::TMidiSynth(const QString& fileName) : tune_(kMaxTuneBytes, kMaxTuneBytes / kBlockBytes + 1)
{
    if (!Load(fileName))
        SetMode(TDeviceMode::NotReady);
}

TMidiSynth::~TMidiSynth()
{
    OnModeChanged = nullptr;
    StopRenderingAhead();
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
    format.setSampleRate(kSampleRate);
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

bool TMidiSynth::StartOver()
{
    StopRenderingAhead();
    // A finished or stopped FluidSynth player does not start over reliably; a fresh one does.
    player_.reset();
    if (tune_.Complete()) {
        tune_.Rewind();
        source_ = TSource::Tune;
        return true;
    }
    tune_.AbandonRecording();
    if (!EnsurePlayer())
        return false;
    fluid_player_play(player_.get());
    tune_.StartRecording();
    if (!tune_.Recording()) { // too long to keep
        source_ = TSource::Synth;
        return true;
    }
    source_ = TSource::Tune;
    workerDone_.store(false);
    worker_ = std::thread([this] { RenderAhead(); });
    return true;
}

void TMidiSynth::RenderAhead()
{
#ifdef __linux__
    // Behind the game's own work: the tune is far ahead of the sink within a second.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
    std::vector<int16_t> block(static_cast<size_t>(kBlockFrames) * kChannels);
    // Stops before a block that could not be kept: the main thread synthesizes on from there.
    while (!stopWorker_.load(std::memory_order_relaxed) && tune_.RoomFor(kBlockBytes)) {
        const bool done = Synthesize(block.data(), kBlockFrames);
        tune_.Record(reinterpret_cast<const char*>(block.data()), kBlockBytes,
                     fluid_player_get_current_tick(player_.get()));
        if (done) {
            tune_.FinishRecording();
            break;
        }
    }
    workerDone_.store(true, std::memory_order_release);
}

void TMidiSynth::StopRenderingAhead()
{
    if (!worker_.joinable())
        return;
    stopWorker_.store(true);
    worker_.join();
    stopWorker_.store(false);
}

void TMidiSynth::Play()
{
    if (Mode() == TDeviceMode::NotReady || Mode() == TDeviceMode::Playing)
        return;
    if (rewind_ || ended_ || (!player_ && source_ == TSource::Synth)) {
        if (!StartOver())
            return;
    } else if (player_ && source_ == TSource::Synth) {
        fluid_player_play(player_.get());
    }
    rewind_ = false;
    ended_ = false;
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
    StopRenderingAhead();
    Silence();
    if (!tune_.Complete()) {
        // Nothing of an unfinished rendering is kept; the next playback starts afresh.
        tune_.AbandonRecording();
        player_.reset();
        source_ = TSource::Synth;
    }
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
    if (Mode() != TDeviceMode::Playing && Mode() != TDeviceMode::Paused) {
        rewind_ = position == 0; // the next Play starts over
    } else if (source_ == TSource::Tune && tune_.Complete()) {
        tune_.Rewind(static_cast<int>(position));
    } else if (player_) {
        // On from the position, synthesized as the sink pulls; a tune with a jump in it is not kept.
        StopRenderingAhead();
        tune_.AbandonRecording();
        source_ = TSource::Synth;
        fluid_synth_all_sounds_off(synth_.get(), -1);
        fluid_player_seek(player_.get(), static_cast<int>(position));
    }
}

int64_t TMidiSynth::Position() const
{
    // The player runs on for a grace period after the last event; the tune ends there.
    if (source_ == TSource::Tune)
        return std::min<int64_t>(tune_.Tick(), Length());
    return player_ ? std::min<int64_t>(fluid_player_get_current_tick(player_.get()), Length()) : 0;
}

int64_t TMidiSynth::Length() const
{
    if (source_ == TSource::Tune)
        return totalTicks_.load(std::memory_order_relaxed);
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
    StopRenderingAhead(); // done by now
    Silence();
    SetMode(TDeviceMode::Stopped);
}

bool TMidiSynth::Synthesize(int16_t* samples, int frames)
{
    fluid_synth_write_s16(synth_.get(), frames, samples, 0, kChannels, samples, 1, kChannels);
    const int total = fluid_player_get_total_ticks(player_.get());
    const int tick = fluid_player_get_current_tick(player_.get());
    totalTicks_.store(total, std::memory_order_relaxed);
    return fluid_player_get_status(player_.get()) == FLUID_PLAYER_DONE || (total > 0 && tick >= total);
}

void TMidiSynth::Render(int16_t* samples, int frames)
{
    const qsizetype bytes = static_cast<qsizetype>(frames) * kBytesPerFrame;
    auto* data = reinterpret_cast<char*>(samples);
    if (ended_) {
        std::memset(data, 0, static_cast<size_t>(bytes));
        return;
    }
    bool done = false;
    if (source_ == TSource::Tune) {
        const qsizetype copied = tune_.Replay(data, bytes);
        const qsizetype rest = bytes - copied;
        if (rest > 0 && workerDone_.load(std::memory_order_acquire) && tune_.TooLong()) {
            // Longer than can be kept: synthesized on from where the worker stopped.
            StopRenderingAhead();
            source_ = TSource::Synth;
            done = Synthesize(reinterpret_cast<int16_t*>(data + copied), static_cast<int>(rest / kBytesPerFrame));
        } else {
            std::memset(data + copied, 0, static_cast<size_t>(rest)); // silence, should the worker fall behind
            done = tune_.Complete() && tune_.AtEnd();
        }
    } else {
        done = Synthesize(samples, frames);
    }
    if (done && !ended_) {
        ended_ = true;
        QMetaObject::invokeMethod(&renderer_, [this] { Finish(); }, Qt::QueuedConnection);
    }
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
