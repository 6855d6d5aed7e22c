#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>

namespace sound {

// The samples of a tune as the synthesizer rendered them, with the MIDI tick reached at each
// block, so that playbacks replay memory instead of synthesizing as they go: replaying costs a
// copy, synthesis a hundred times more. One thread may record while another replays what is
// recorded so far. A tune longer than the limit is not kept.
//
// The memory for the limit is reserved when recording starts; only what is recorded is
// touched, and so resident.
class TRenderedTune {
public:
    // Up to maxBytes of samples in up to maxBlocks blocks.
    TRenderedTune(qsizetype maxBytes, qsizetype maxBlocks) : maxBytes_(maxBytes), maxBlocks_(maxBlocks) {}

    // Recording a playback from the start: its blocks in order, its end. StartRecording and
    // AbandonRecording are called while no other thread records or replays; Record and
    // FinishRecording by the one recording thread.
    void StartRecording();
    // False when a block of that size would run over the limit: the recording ends incomplete
    // (what it holds can still be replayed) and none is made again. Asked before each block.
    bool RoomFor(qsizetype bytes);
    void Record(const char* data, qsizetype bytes, int tickAfter);
    void FinishRecording();
    void AbandonRecording();
    bool Recording() const { return recording_.load(std::memory_order_acquire); }
    bool Complete() const { return complete_.load(std::memory_order_acquire); }
    bool TooLong() const { return tooLong_.load(std::memory_order_acquire); }

    // Replaying: copies up to `bytes` of what is recorded from the read position on; returns
    // the number copied, fewer at the end of the recording so far.
    void Rewind(int tick = 0);
    qsizetype Replay(char* data, qsizetype bytes);
    bool AtEnd() const { return readPos_ >= size_.load(std::memory_order_acquire); }
    // The tick the read position has reached.
    int Tick() const;

private:
    struct TMark {
        qsizetype end; // of a block, in bytes
        int tick;      // reached there
    };

    const qsizetype maxBytes_;
    const qsizetype maxBlocks_;
    std::unique_ptr<char[]> samples_;
    std::unique_ptr<TMark[]> marks_;
    // Published by the recording thread after the bytes and marks they count.
    std::atomic<qsizetype> size_{0};
    std::atomic<qsizetype> blocks_{0};
    std::atomic<bool> recording_{false};
    std::atomic<bool> complete_{false};
    std::atomic<bool> tooLong_{false};
    qsizetype readPos_ = 0; // the replaying thread's own
};

} // namespace sound
