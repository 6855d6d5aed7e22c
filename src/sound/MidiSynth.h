#pragma once

#include "sound/RenderedTune.h"
#include "sound/SoundDevice.h"

#include <QAudioSink>
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <fluidsynth.h>

#include <memory>

namespace sound {

// MIDI files through FluidSynth with the General MIDI sound font. The synthesizer renders
// on demand into a QIODevice that Qt's audio sink pulls from, so MIDI music takes the same
// audio output as every other sound. The first playback that runs from start to end is kept,
// and later ones (every round of looped music) replay it instead of synthesizing. Position
// and length are in MIDI ticks.
//
// Qt's audio sink pulls on the thread that started it, the main thread, so rendering and the
// calls below never run at once.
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
    // What the audio sink reads: freshly rendered samples, silence once the tune has ended.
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

    bool Load(const QString& fileName);
    bool EnsurePlayer();
    // Back to the start of the tune: the kept one when complete, else a fresh player.
    bool StartOver();
    // Renders frames into interleaved stereo 16-bit samples; notices the end of the tune.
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
    bool replaying_ = false; // playing the kept tune, with no FluidSynth player
    int totalTicks_ = 0;     // the tune's length, once played through
};

} // namespace sound
