#pragma once

#include "sound/PulseStream.h"
#include "sound/RenderedTune.h"
#include "sound/SoundDevice.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <fluidsynth.h>

#include <atomic>
#include <memory>
#include <thread>

namespace sound {

// MIDI files through FluidSynth with the General MIDI sound font, into a stream of their own
// to the sound server (the one Qt's audio output plays on). Position and length are in MIDI
// ticks.
//
// A playback from the start renders the whole tune ahead on a worker thread of low priority,
// in one go and as fast as the processor allows, while the stream replays what is rendered so
// far; every later round of looped music replays the kept tune. So a game playing music costs
// a few wake-ups of the stream a second and no synthesis once the tune is rendered. A tune too
// long to keep, and a playback after a seek, are synthesized as the stream asks.
//
// The stream asks on its own thread, with its lock held; the main thread holds that lock
// whenever it changes or reads the playback. The worker owns the synthesizer and its player
// while it runs; the others touch them only once it has stopped.
class TMidiSynth : public TSoundDevice {
public:
    explicit TMidiSynth(const QString& fileName);
    ~TMidiSynth() override;

    TDeviceMode Mode() const override { return CurrentMode(); }
    void Play() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Seek(int64_t position) override;
    int64_t Position() const override;
    int64_t Length() const override;

private:
    struct FluidDeleter {
        void operator()(fluid_settings_t* settings) const;
        void operator()(fluid_synth_t* synth) const;
        void operator()(fluid_player_t* player) const;
    };

    // Where the stream's samples come from.
    enum class TSource {
        Tune,  // the kept tune, or the part of it rendered so far
        Synth, // the synthesizer, as the stream asks
    };

    bool Load(const QString& fileName);
    bool EnsurePlayer();
    // Back to the start of the tune: the kept one when complete, else a fresh player.
    bool StartOver();
    // The worker: renders the player's tune into the kept one until it ends, runs over the
    // limit, or is stopped.
    void RenderAhead();
    void StopRenderingAhead();
    // Synthesizes frames into interleaved stereo 16-bit samples; true at the end of the tune.
    bool Synthesize(int16_t* samples, int frames);
    // Fills the stream's request: rendered samples, silence once the tune has ended, whose
    // end is reported once it is heard.
    void Render(const TPulseStream::TRequest& request);
    // Copies what the worker has rendered, waiting for it a moment at the start of the tune.
    qsizetype ReplayRendered(char* data, qsizetype bytes);
    void Finish(int round);
    void Silence();

    QByteArray midi_;
    std::unique_ptr<fluid_settings_t, FluidDeleter> settings_;
    std::unique_ptr<fluid_synth_t, FluidDeleter> synth_;
    std::unique_ptr<fluid_player_t, FluidDeleter> player_;
    QObject notifier_; // the main thread's: the end of the tune is reported through it
    std::unique_ptr<TPulseStream> stream_;
    bool active_ = false; // a playback is under way, playing or paused
    bool ended_ = false;  // the tune has run out; set while rendering
    bool rewind_ = false; // the next Play starts from the beginning
    int round_ = 0;       // counts the playbacks started over, so a late end report is known
    TRenderedTune tune_;
    TSource source_ = TSource::Synth;
    std::thread worker_;
    std::atomic<bool> stopWorker_{false};
    std::atomic<bool> workerDone_{false};
    std::atomic<int> totalTicks_{0}; // the tune's length, once the player has loaded it
};

} // namespace sound
