// The effect sounds, synthesized as 16-bit mono WAV files, and the slots that name them.
#include "DemoContent.h"

#include "package/JigsawProject2.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace demo {

namespace {

constexpr int kRate = 22050;
constexpr double kPeak = 0.7; // about -3 dBFS: loud enough, never clipping
constexpr double kTau = 2 * std::numbers::pi;

struct TPartial {
    double ratio;
    double amplitude;
};

class TSynth {
public:
    explicit TSynth(double seconds) : samples_(static_cast<size_t>(seconds * kRate)) {}

    // One note: partials of freq, a linear attack, then an exponential decay with time
    // constant decay. glide bends the pitch by that factor over the note.
    void Note(double start, double length, double freq, double amplitude,
              std::initializer_list<TPartial> partials, double attack, double decay,
              double glide = 1.0)
    {
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>(length * kRate);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const double t = double(i) / kRate;
            const double envelope = std::min(1.0, t / attack) * std::exp(-t / decay) *
                                    std::min(1.0, (length - t) / 0.01); // no click at the end
            phase += kTau * freq * std::pow(glide, t / length) / kRate;
            double value = 0;
            for (const TPartial& partial : partials)
                value += partial.amplitude * std::sin(phase * partial.ratio);
            samples_[first + i] += amplitude * envelope * value;
        }
    }

    // Band-limited noise: white noise through a one-pole low-pass and high-pass.
    void Noise(double start, double length, double amplitude, double lowCut, double highCut,
               double attack, double decay)
    {
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>(length * kRate);
        const double a = std::exp(-kTau * highCut / kRate), b = std::exp(-kTau * lowCut / kRate);
        double low = 0, lowOfLow = 0;
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            seed_ = seed_ * 1664525u + 1013904223u;
            const double white = (seed_ >> 8) / double(1u << 24) * 2 - 1;
            low = a * low + (1 - a) * white;            // below highCut
            lowOfLow = b * lowOfLow + (1 - b) * low;    // below lowCut
            const double t = double(i) / kRate;
            const double envelope = std::min(1.0, t / attack) * std::exp(-t / decay) *
                                    std::min(1.0, (length - t) / 0.01);
            samples_[first + i] += amplitude * envelope * (low - lowOfLow);
        }
    }

    // Scales to the common peak and writes a RIFF WAVE file.
    std::vector<uint8_t> Wav() const
    {
        double peak = 1e-9;
        for (double s : samples_)
            peak = std::max(peak, std::abs(s));
        const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * 2);
        std::vector<uint8_t> out;
        auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
        auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
        text("RIFF");
        u32(36 + dataBytes);
        text("WAVE");
        text("fmt ");
        u32(16);
        u16(1); // PCM
        u16(1); // mono
        u32(kRate);
        u32(kRate * 2);
        u16(2);
        u16(16);
        text("data");
        u32(dataBytes);
        for (double s : samples_)
            u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s / peak * kPeak * 32767))));
        return out;
    }

private:
    std::vector<double> samples_;
    uint32_t seed_ = 12345;
};

constexpr std::initializer_list<TPartial> kWood{{1, 1}, {2.76, 0.35}, {5.4, 0.1}};
constexpr std::initializer_list<TPartial> kBell{{1, 1}, {2.0, 0.35}, {3.01, 0.12}, {4.2, 0.05}};
constexpr std::initializer_list<TPartial> kFlute{{1, 1}, {2, 0.22}, {3, 0.07}};
constexpr std::initializer_list<TPartial> kBrass{{1, 1}, {2, 0.6}, {3, 0.42}, {4, 0.25}, {5, 0.14}, {6, 0.07}};

// A piece lifted off the table: a short, soft wooden tock.
std::vector<uint8_t> PickUp()
{
    TSynth s(0.12);
    s.Note(0, 0.12, 740, 0.8, kWood, 0.002, 0.025, 0.92);
    s.Noise(0, 0.03, 0.5, 800, 4000, 0.001, 0.006);
    return s.Wav();
}

// A quarter turn: a quick airy swish with a faint rising tone.
std::vector<uint8_t> Turn()
{
    TSynth s(0.16);
    s.Noise(0, 0.16, 1.0, 600, 5000, 0.05, 0.06);
    s.Note(0, 0.16, 520, 0.15, kFlute, 0.04, 0.08, 1.35);
    return s.Wav();
}

// Two pieces joined: a crisp click-clack.
std::vector<uint8_t> Snap()
{
    TSynth s(0.16);
    s.Note(0, 0.08, 1320, 0.8, kWood, 0.001, 0.018);
    s.Noise(0, 0.02, 0.4, 1500, 7000, 0.0005, 0.004);
    s.Note(0.045, 0.11, 1760, 0.9, kWood, 0.001, 0.022);
    return s.Wav();
}

// The preview window shown or hidden: a soft two-note chime.
std::vector<uint8_t> Chime()
{
    TSynth s(0.55);
    s.Note(0, 0.55, 1318.5, 0.6, kBell, 0.003, 0.22);
    s.Note(0.09, 0.46, 1975.5, 0.45, kBell, 0.003, 0.2);
    return s.Wav();
}

// Time is up: a slow falling minor figure.
std::vector<uint8_t> Lose()
{
    TSynth s(1.6);
    s.Note(0.0, 0.45, 392.0, 0.7, kFlute, 0.03, 0.5);
    s.Note(0.32, 0.45, 311.1, 0.7, kFlute, 0.03, 0.5);
    s.Note(0.64, 0.96, 261.6, 0.8, kFlute, 0.04, 0.6);
    return s.Wav();
}

// The puzzle solved: a bright arpeggio up to a held major chord, then a second of quiet.
std::vector<uint8_t> Fanfare()
{
    TSynth s(2.8);
    const double step = 0.14;
    const double notes[] = {523.25, 659.25, 783.99};
    for (int i = 0; i < 3; ++i)
        s.Note(i * step, step + 0.05, notes[i], 0.5, kBrass, 0.01, 0.3);
    const double chord[] = {523.25, 659.25, 783.99, 1046.5};
    for (double f : chord)
        s.Note(3 * step, 1.35, f, 0.32, kBrass, 0.02, 0.7);
    return s.Wav();
}

constexpr uint32_t kMusicID = 0x100; // only bits 8..15: read as MIDI by older readers too

} // namespace

void AddSounds(package::TJigsawProject2& project)
{
    using package::TPzSoundFormat;
    struct TEffect {
        uint32_t id;
        int slot;
        const char* name;
        std::vector<uint8_t> (*make)();
    };
    // Slot -> event: 9 pick up, 8 turn, 7 snap, 3 preview, 5 time out, 6 win.
    const TEffect effects[] = {{1, 9, "pickup.wav", PickUp},  {2, 8, "turn.wav", Turn},
                               {3, 7, "snap.wav", Snap},      {4, 3, "preview.wav", Chime},
                               {5, 5, "timeout.wav", Lose},   {6, 6, "win.wav", Fanfare}};
    project.SoundFormats.Clear();
    for (const TEffect& effect : effects) {
        project.Sounds.push_back({effect.id, effect.name, effect.make(), 0});
        project.SoundSlots.at(effect.slot).soundIds = {effect.id};
        project.SoundFormats.Add(static_cast<int32_t>(effect.id), TPzSoundFormat::pzsfWAV);
    }
    project.Sounds.push_back({kMusicID, "music.mid", ComposeMusic(), 0});
    project.SoundSlots.at(0).soundIds = {kMusicID};
    project.SoundFormats.Add(static_cast<int32_t>(kMusicID), TPzSoundFormat::pzsfMIDI);
}

} // namespace demo
