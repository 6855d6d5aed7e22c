#pragma once

#include "sound/SoundDevice.h"

#include <QAudioSink>
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <fluidsynth.h>

#include <atomic>
#include <memory>

namespace sound {

// MIDI files through FluidSynth with the General MIDI sound font. The synthesizer renders
// on demand into a QIODevice that Qt's audio sink pulls from, so MIDI music takes the same
// audio output as every other sound. Position and length are in MIDI ticks.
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
    std::atomic<bool> ended_ = false; // set while rendering, which may run on the sink's thread
    bool rewind_ = false;             // the next Play starts from the beginning
};

} // namespace sound
