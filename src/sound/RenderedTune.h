#pragma once

#include <QByteArray>

#include <cstdint>
#include <utility>
#include <vector>

namespace sound {

// The samples of a tune as the synthesizer rendered them on its first playback, with the MIDI
// tick reached at each block, so that later playbacks replay memory instead of synthesizing
// again: replaying costs a copy, synthesis a hundred times more. A tune longer than the limit
// is not kept.
class TRenderedTune {
public:
    explicit TRenderedTune(qsizetype maxBytes) : maxBytes_(maxBytes) {}

    // Recording: a new first playback from the start, its blocks in order, its end. Once a
    // recording has run over the limit, none is made again.
    void StartRecording();
    void Record(const char* data, qsizetype bytes, int tickAfter);
    void FinishRecording();
    void AbandonRecording();
    bool Recording() const { return recording_; }
    bool Complete() const { return complete_; }

    // Replaying, once complete: copies up to `bytes` from the read position on; returns the
    // number copied, fewer at the end of the tune.
    void Rewind(int tick = 0);
    qsizetype Replay(char* data, qsizetype bytes);
    bool AtEnd() const { return readPos_ >= samples_.size(); }
    // The tick the read position has reached.
    int Tick() const;

private:
    qsizetype maxBytes_;
    QByteArray samples_;
    std::vector<std::pair<qsizetype, int>> ticks_; // (end of a block in bytes, tick there)
    qsizetype readPos_ = 0;
    bool recording_ = false;
    bool complete_ = false;
    bool tooLong_ = false;
};

} // namespace sound
