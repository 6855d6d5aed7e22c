// The background music: a Standard MIDI File written note by note. Sixteen bars at 76 beats a
// minute (about 50 s) of a flute tune over harp, strings and bass; it ends on the dominant,
// so looping it leads back to the start.
#include "DemoContent.h"

#include <algorithm>
#include <string>

namespace demo {

namespace {

constexpr int kTicks = 480; // per quarter note
constexpr int kBar = 4 * kTicks;
constexpr int kTempo = 60000000 / 76; // microseconds per quarter note

struct TEvent {
    int tick;
    int order; // note-offs first, so a repeated note is not cut short
    std::vector<uint8_t> bytes;
};

class TTrack {
public:
    void Add(int tick, std::vector<uint8_t> bytes, int order = 1)
    {
        events_.push_back({tick, order, std::move(bytes)});
    }
    void Note(int channel, int tick, int length, int pitch, int velocity)
    {
        Add(tick, {uint8_t(0x90 | channel), uint8_t(pitch), uint8_t(velocity)});
        Add(tick + length, {uint8_t(0x80 | channel), uint8_t(pitch), 0}, 0);
    }
    // Channel set-up: instrument, volume, pan, reverb.
    void Voice(int channel, int program, int volume, int pan)
    {
        Add(0, {uint8_t(0xC0 | channel), uint8_t(program)});
        Add(0, {uint8_t(0xB0 | channel), 7, uint8_t(volume)});
        Add(0, {uint8_t(0xB0 | channel), 10, uint8_t(pan)});
        Add(0, {uint8_t(0xB0 | channel), 91, 50});
    }

    // The MTrk chunk, events in time order, closed by end-of-track at `end`; notes still
    // sounding then are ended there, so the loop starts clean.
    std::vector<uint8_t> Chunk(int end)
    {
        for (TEvent& e : events_)
            e.tick = std::min(e.tick, end);
        Add(end, {0xFF, 0x2F, 0x00}, 2);
        std::stable_sort(events_.begin(), events_.end(), [](const TEvent& a, const TEvent& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<uint8_t> body;
        int now = 0;
        for (const TEvent& e : events_) {
            AppendVarLen(body, static_cast<uint32_t>(e.tick - now));
            now = e.tick;
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        }
        std::vector<uint8_t> chunk{'M', 'T', 'r', 'k'};
        AppendU32(chunk, static_cast<uint32_t>(body.size()));
        chunk.insert(chunk.end(), body.begin(), body.end());
        return chunk;
    }

    static void AppendU32(std::vector<uint8_t>& out, uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(v >> shift));
    }

private:
    static void AppendVarLen(std::vector<uint8_t>& out, uint32_t v)
    {
        uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = v & 0x7F;
            v >>= 7;
        } while (v);
        while (n > 1)
            out.push_back(groups[--n] | 0x80);
        out.push_back(groups[0]);
    }

    std::vector<TEvent> events_;
};

// A chord: root pitch class and whether it is minor; beats it lasts within its bar.
struct TChord {
    int root;
    bool minor;
    int beats = 4;
};
constexpr int C = 0, D = 2, E = 4, F = 5, G = 7, A = 9;

// Sixteen bars; bar 7 holds two chords.
const std::vector<std::vector<TChord>> kHarmony = {
    {{C, false}}, {{A, true}}, {{F, false}}, {{G, false}},
    {{C, false}}, {{E, true}}, {{F, false, 2}, {G, false, 2}}, {{C, false}},
    {{F, false}}, {{G, false}}, {{E, true}}, {{A, true}},
    {{D, true}}, {{G, false}}, {{C, false}}, {{G, false}}};

// The tune: (MIDI pitch, beats); pitch 0 is a rest. Four beats a bar.
const std::vector<std::pair<int, int>> kMelody = {
    {76, 2}, {79, 1}, {76, 1}, {72, 1}, {74, 1}, {76, 2}, {77, 2}, {76, 1}, {74, 1},
    {74, 2}, {71, 1}, {67, 1}, {72, 2}, {76, 1}, {79, 1}, {79, 2}, {76, 1}, {71, 1},
    {77, 1}, {76, 1}, {74, 1}, {71, 1}, {72, 4},
    {69, 1}, {72, 1}, {77, 2}, {79, 1}, {77, 1}, {74, 2}, {76, 1}, {79, 1}, {83, 2},
    {81, 2}, {76, 2}, {77, 1}, {76, 1}, {74, 1}, {72, 1}, {71, 2}, {74, 2},
    {76, 1}, {74, 1}, {72, 2}, {74, 3}, {0, 1}};

enum Channel { kFlute, kHarp, kStrings, kBass };

} // namespace

std::vector<uint8_t> ComposeMusic()
{
    const int end = static_cast<int>(kHarmony.size()) * kBar;

    TTrack conductor;
    conductor.Add(0, {0xFF, 0x51, 0x03, uint8_t(kTempo >> 16), uint8_t(kTempo >> 8), uint8_t(kTempo)});
    conductor.Add(0, {0xFF, 0x58, 0x04, 4, 2, 24, 8}); // 4/4

    TTrack melody;
    melody.Voice(kFlute, 73, 100, 64); // General MIDI: Flute
    int tick = 0;
    for (const auto& [pitch, beats] : kMelody) {
        const bool downbeat = tick % kBar == 0;
        if (pitch)
            melody.Note(kFlute, tick, beats * kTicks - 40, pitch, downbeat ? 84 : 74);
        tick += beats * kTicks;
    }

    TTrack accompaniment;
    accompaniment.Voice(kHarp, 46, 90, 44);    // Orchestral Harp
    accompaniment.Voice(kStrings, 48, 70, 84); // String Ensemble 1
    accompaniment.Voice(kBass, 32, 88, 64);    // Acoustic Bass
    tick = 0;
    for (const std::vector<TChord>& bar : kHarmony)
        for (const TChord& chord : bar) {
            const int root = 48 + chord.root, third = root + (chord.minor ? 3 : 4), fifth = root + 7;
            // Rising and falling harp eighths through the chord.
            const int arpeggio[] = {root, fifth, root + 12, third + 12, fifth + 12, third + 12, root + 12, fifth};
            for (int i = 0; i < chord.beats * 2; ++i)
                accompaniment.Note(kHarp, tick + i * kTicks / 2, kTicks, arpeggio[i], i == 0 ? 62 : 50);
            const int length = chord.beats * kTicks;
            for (int pitch : {root + 12, third + 12, fifth + 12})
                accompaniment.Note(kStrings, tick, length - 20, pitch, 40);
            accompaniment.Note(kBass, tick, length - 60, root - 12, 70);
            tick += length;
        }

    std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 3, kTicks >> 8, kTicks & 0xFF};
    for (TTrack* track : {&conductor, &melody, &accompaniment}) {
        const std::vector<uint8_t> chunk = track->Chunk(end);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

} // namespace demo
