#include "sound/MidiSynth.h"

#include "sound/MediaBackend.h"

#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>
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
// How long the stream may wait for the worker's first blocks: it renders them in milliseconds.
constexpr auto kFirstBlocksWait = std::chrono::milliseconds(300);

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
    stream_.reset(); // no more requests
    StopRenderingAhead();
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

    settings_.reset(new_fluid_settings());
    // The player advances with the samples rendered, not with a clock thread of its own.
    fluid_settings_setstr(settings_.get(), "player.timing-source", "sample");
    fluid_settings_setnum(settings_.get(), "synth.sample-rate", kSampleRate);
    synth_.reset(new_fluid_synth(settings_.get()));
    if (!synth_ || fluid_synth_sfload(synth_.get(), kSoundFontPath, 1) == FLUID_FAILED)
        return false;

    stream_ = TPulseStream::Open("Vellacort Jigsaw music", kSampleRate, kChannels,
                                 [this](const TPulseStream::TRequest& request) { Render(request); });
    return stream_ != nullptr;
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
    ++round_;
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
    // Behind the game's own work: the tune is far ahead of the stream within a second.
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
    {
        TPulseStream::TLock lock(*stream_);
        if (rewind_ || ended_ || (!player_ && source_ == TSource::Synth)) {
            if (!StartOver())
                return;
        } else if (player_ && source_ == TSource::Synth) {
            fluid_player_play(player_.get());
        }
        // What a stop left queued is not heard; a pause keeps it.
        if (Mode() == TDeviceMode::Stopped)
            stream_->DropQueued();
        rewind_ = false;
        ended_ = false;
        active_ = true;
        // The stream stays open between playbacks: reopening it takes the sound server a while.
        stream_->Play();
    }
    SetMode(TDeviceMode::Playing);
}

void TMidiSynth::Stop()
{
    if (Mode() == TDeviceMode::NotReady)
        return;
    TPulseStream::TLock lock(*stream_);
    StopRenderingAhead();
    Silence();
    active_ = false;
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
    {
        TPulseStream::TLock lock(*stream_);
        stream_->Pause();
    }
    SetMode(TDeviceMode::Paused);
}

void TMidiSynth::Resume()
{
    if (Mode() != TDeviceMode::Paused)
        return;
    {
        TPulseStream::TLock lock(*stream_);
        stream_->Play();
        // Paused between the last of the tune and its being heard, the end report came and
        // went: it comes again once what is queued has been heard.
        if (ended_)
            QTimer::singleShot(TPulseStream::kQueuedMs, &notifier_, [this, round = round_] { Finish(round); });
    }
    SetMode(TDeviceMode::Playing);
}

void TMidiSynth::Seek(int64_t position)
{
    if (Mode() == TDeviceMode::NotReady)
        return;
    TPulseStream::TLock lock(*stream_);
    if (Mode() != TDeviceMode::Playing && Mode() != TDeviceMode::Paused) {
        rewind_ = position == 0; // the next Play starts over
        return;
    }
    stream_->DropQueued(); // heard from the new position at once
    if (source_ == TSource::Tune && tune_.Complete()) {
        tune_.Rewind(static_cast<int>(position));
    } else if (player_) {
        // On from the position, synthesized as the stream asks; a tune with a jump in it is not kept.
        StopRenderingAhead();
        tune_.AbandonRecording();
        source_ = TSource::Synth;
        fluid_synth_all_sounds_off(synth_.get(), -1);
        fluid_player_seek(player_.get(), static_cast<int>(position));
    }
}

int64_t TMidiSynth::Position() const
{
    if (!stream_)
        return 0;
    TPulseStream::TLock lock(*stream_);
    // The player runs on for a grace period after the last event; the tune ends there.
    if (source_ == TSource::Tune)
        return std::min<int64_t>(tune_.Tick(), Length());
    return player_ ? std::min<int64_t>(fluid_player_get_current_tick(player_.get()), Length()) : 0;
}

int64_t TMidiSynth::Length() const
{
    if (!stream_)
        return 0;
    TPulseStream::TLock lock(*stream_);
    if (source_ == TSource::Tune)
        return totalTicks_.load(std::memory_order_relaxed);
    return player_ ? fluid_player_get_total_ticks(player_.get()) : 0;
}

void TMidiSynth::Silence()
{
    if (player_)
        fluid_player_stop(player_.get());
    fluid_synth_all_sounds_off(synth_.get(), -1);
    stream_->Pause();
}

void TMidiSynth::Finish(int round)
{
    {
        TPulseStream::TLock lock(*stream_);
        if (Mode() != TDeviceMode::Playing || !ended_ || round != round_)
            return;
        StopRenderingAhead(); // done by now
        Silence();
        active_ = false;
    }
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

qsizetype TMidiSynth::ReplayRendered(char* data, qsizetype bytes)
{
    qsizetype copied = tune_.Replay(data, bytes);
    const auto deadline = std::chrono::steady_clock::now() + kFirstBlocksWait;
    while (copied < bytes && !tune_.Complete() && !workerDone_.load(std::memory_order_acquire) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        copied += tune_.Replay(data + copied, bytes - copied);
    }
    return copied;
}

void TMidiSynth::Render(const TPulseStream::TRequest& request)
{
    const auto bytes = static_cast<qsizetype>(request.bytes);
    char* data = request.data;
    // The server fills its queue even while the stream is paused, from the start.
    if (!active_ || ended_) {
        std::memset(data, 0, request.bytes);
        return;
    }
    bool done = false;
    qsizetype filled = bytes; // up to the end of the tune
    if (source_ == TSource::Tune) {
        const qsizetype copied = ReplayRendered(data, bytes);
        const qsizetype rest = bytes - copied;
        if (rest > 0 && workerDone_.load(std::memory_order_acquire) && tune_.TooLong()) {
            // Longer than can be kept: synthesized on from where the worker stopped.
            StopRenderingAhead();
            source_ = TSource::Synth;
            done = Synthesize(reinterpret_cast<int16_t*>(data + copied), static_cast<int>(rest / kBytesPerFrame));
        } else {
            std::memset(data + copied, 0, static_cast<size_t>(rest)); // silence, should the worker fall behind
            done = tune_.Complete() && tune_.AtEnd();
            filled = copied;
        }
    } else {
        done = Synthesize(reinterpret_cast<int16_t*>(data), static_cast<int>(bytes / kBytesPerFrame));
    }
    if (done && !ended_) {
        ended_ = true;
        // The end is reported once the last of the tune has been heard.
        const int heardInMs = request.heardInMs + static_cast<int>(filled * 1000 / (kSampleRate * kBytesPerFrame));
        QMetaObject::invokeMethod(&notifier_, [this, heardInMs, round = round_] {
            QTimer::singleShot(heardInMs, &notifier_, [this, round] { Finish(round); });
        }, Qt::QueuedConnection);
    }
}

} // namespace sound
