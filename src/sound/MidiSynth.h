#pragma once

#include "sound/RenderedTune.h"
#include "sound/SoundDevice.h"

#include <QAudioSink>
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <fluidsynth.h>

#include <atomic>
#include <memory>
#include <thread>

namespace sound {

// MIDI files through FluidSynth with the General MIDI sound font, into a QIODevice that Qt's
// audio sink pulls from, so MIDI music takes the same audio output as every other sound.
// Position and length are in MIDI ticks.
//
// A playback from the start renders the whole tune ahead on a worker thread of low priority,
// in one go and as fast as the processor allows, while the sink replays what is rendered so
// far; every later round of looped music replays the kept tune. So a game playing music costs
// its audio output and no synthesis once the tune is rendered. A tune too long to keep, and
// a playback after a seek, are synthesized as the sink pulls them.
//
// Qt's audio sink pulls on the thread that started it, the main thread. The worker owns the
// synthesizer and its player while it runs; the main thread touches them only once it has
// stopped.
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
    // What the audio sink reads: rendered samples, silence once the tune has ended.
    class Renderer : public QIODevice {
    public:
        explicit Renderer(TMidiSynth& synth) : synth_(synth) {}
        bool isSequential() const override { return true; }
        qint64 bytesAvailable() const override;

    protected:
        qint64 readData(char* data, qint64 maxSize) override;
        qint64 writeData(const char*, qint64) override { return -1; }

    private:
        TMidiSynth& synth_;
    };

    struct FluidDeleter {
        void operator()(fluid_settings_t* settings) const;
        void operator()(fluid_synth_t* synth) const;
        void operator()(fluid_player_t* player) const;
    };

    // Where the sink's samples come from.
    enum class TSource {
        Tune,  // the kept tune, or the part of it rendered so far
        Synth, // the synthesizer, as the sink pulls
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
    // Fills the sink's request; notices the end of the tune.
    void Render(int16_t* samples, int frames);
    void Finish();
    void Silence();

    QByteArray midi_;
    std::unique_ptr<fluid_settings_t, FluidDeleter> settings_;
    std::unique_ptr<fluid_synth_t, FluidDeleter> synth_;
    std::unique_ptr<fluid_player_t, FluidDeleter> player_;
    Renderer renderer_{*this};
    std::unique_ptr<QAudioSink> sink_;
    bool ended_ = false;  // the tune has run out; set while rendering
    bool rewind_ = false; // the next Play starts from the beginning
    TRenderedTune tune_;
    TSource source_ = TSource::Synth;
    std::thread worker_;
    std::atomic<bool> stopWorker_{false};
    std::atomic<bool> workerDone_{false};
    std::atomic<int> totalTicks_{0}; // the tune's length, once the player has loaded it
};

} // namespace sound
