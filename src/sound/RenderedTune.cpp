#include "sound/RenderedTune.h"

#include <algorithm>
#include <cstring>

namespace sound {

void TRenderedTune::StartRecording()
{
    AbandonRecording();
    recording_ = !tooLong_;
}

void TRenderedTune::Record(const char* data, qsizetype bytes, int tickAfter)
{
    if (!recording_)
        return;
    if (samples_.size() + bytes > maxBytes_) {
        AbandonRecording();
        tooLong_ = true; // and stays so: every later round would be as long
        return;
    }
    samples_.append(data, bytes);
    ticks_.emplace_back(samples_.size(), tickAfter);
}

void TRenderedTune::FinishRecording()
{
    if (!recording_)
        return;
    recording_ = false;
    complete_ = true;
    samples_.squeeze();
    ticks_.shrink_to_fit();
}

void TRenderedTune::AbandonRecording()
{
    recording_ = false;
    complete_ = false;
    samples_ = QByteArray();
    ticks_ = {};
    readPos_ = 0;
}

void TRenderedTune::Rewind(int tick)
{
    // The first block that reaches the tick; blocks are a few milliseconds long.
    const auto it = std::lower_bound(ticks_.begin(), ticks_.end(), tick,
                                     [](const std::pair<qsizetype, int>& block, int t) { return block.second < t; });
    readPos_ = tick <= 0 || it == ticks_.begin() ? 0 : std::prev(it)->first;
    if (it == ticks_.end())
        readPos_ = samples_.size();
}

qsizetype TRenderedTune::Replay(char* data, qsizetype bytes)
{
    const qsizetype count = std::min(bytes, samples_.size() - readPos_);
    std::memcpy(data, samples_.constData() + readPos_, static_cast<size_t>(count));
    readPos_ += count;
    return count;
}

int TRenderedTune::Tick() const
{
    const auto it = std::lower_bound(ticks_.begin(), ticks_.end(), readPos_,
                                     [](const std::pair<qsizetype, int>& block, qsizetype pos) { return block.first < pos; });
    if (it == ticks_.end())
        return ticks_.empty() ? 0 : ticks_.back().second;
    return it == ticks_.begin() && readPos_ == 0 ? 0 : it->second;
}

} // namespace sound
