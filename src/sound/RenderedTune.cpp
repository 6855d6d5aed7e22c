/*
 * Records a rendered tune as raw samples, plus one mark per block with the block's end byte and
 * the tick reached. The writer publishes blocks_ and size_ with release stores after the data they
 * cover, so a reader on another thread sees only written bytes. Rewind and Tick map between ticks
 * and byte positions by binary search over the marks. A recording that overflows its preallocated
 * space is marked too long, and recording is never started again.
 */
#include "sound/RenderedTune.h"

#include <algorithm>
#include <cstring>

namespace sound {

void TRenderedTune::StartRecording()
{
    AbandonRecording();
    // Once too long, nothing is allocated and recording stays off.
    if (TooLong())
        return;
    // Not value-initialized: pages nobody writes stay unmapped.
    samples_.reset(new char[static_cast<size_t>(maxBytes_)]);
    marks_.reset(new TMark[static_cast<size_t>(maxBlocks_)]);
    recording_.store(true, std::memory_order_release);
}

bool TRenderedTune::RoomFor(qsizetype bytes)
{
    if (!Recording())
        return false;
    // Fails when either the sample space or the marks would run out.
    if (size_.load(std::memory_order_relaxed) + bytes <= maxBytes_ && blocks_.load(std::memory_order_relaxed) < maxBlocks_)
        return true;
    tooLong_.store(true, std::memory_order_release); // and stays so: every later round would be as long
    recording_.store(false, std::memory_order_release);
    return false;
}

void TRenderedTune::Record(const char* data, qsizetype bytes, int tickAfter)
{
    if (!RoomFor(bytes))
        return;
    const qsizetype size = size_.load(std::memory_order_relaxed);
    const qsizetype blocks = blocks_.load(std::memory_order_relaxed);
    std::memcpy(samples_.get() + size, data, static_cast<size_t>(bytes));
    marks_[blocks] = {size + bytes, tickAfter};
    // The samples and the mark are written before the counts that make them visible.
    blocks_.store(blocks + 1, std::memory_order_release);
    size_.store(size + bytes, std::memory_order_release);
}

void TRenderedTune::FinishRecording()
{
    if (!Recording())
        return;
    complete_.store(true, std::memory_order_release);
    recording_.store(false, std::memory_order_release);
}

void TRenderedTune::AbandonRecording()
{
    recording_.store(false);
    complete_.store(false);
    size_.store(0);
    blocks_.store(0);
    samples_.reset();
    marks_.reset();
    // readPos_ also goes back to 0, so Replay yields nothing until samples are recorded again.
    readPos_ = 0;
}

void TRenderedTune::Rewind(int tick)
{
    // The start of the first block that reaches the tick (blocks are a fifth of a second long).
    const TMark* begin = marks_.get();
    const TMark* end = begin + blocks_.load(std::memory_order_acquire);
    const TMark* it = std::lower_bound(begin, end, tick, [](const TMark& m, int t) { return m.tick < t; });
    // Example: marks with ends 100, 200, 300 and ticks 10, 20, 30. Tick 20 finds the second mark,
    // so reading starts at 100, the start of the block that reaches tick 20. Tick 0 starts at 0,
    // and tick 35 goes to the end.
    readPos_ = tick <= 0 || it == begin ? 0 : std::prev(it)->end;
    if (it == end)
        readPos_ = size_.load(std::memory_order_acquire);
}

qsizetype TRenderedTune::Replay(char* data, qsizetype bytes)
{
    // Copies at most what has been recorded by now; at the end it returns 0.
    const qsizetype count = std::min(bytes, size_.load(std::memory_order_acquire) - readPos_);
    if (count <= 0)
        return 0;
    std::memcpy(data, samples_.get() + readPos_, static_cast<size_t>(count));
    readPos_ += count;
    return count;
}

int TRenderedTune::Tick() const
{
    const TMark* begin = marks_.get();
    const TMark* end = begin + blocks_.load(std::memory_order_acquire);
    // With the same marks, readPos_ 100 finds the first mark and gives tick 10; readPos_ 0 gives
    // 0, and a position past every mark gives the last tick.
    const TMark* it = std::lower_bound(begin, end, readPos_, [](const TMark& m, qsizetype pos) { return m.end < pos; });
    if (it == end)
        return begin == end ? 0 : std::prev(end)->tick;
    return it == begin && readPos_ == 0 ? 0 : it->tick;
}

} // namespace sound
