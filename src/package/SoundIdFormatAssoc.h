#pragma once

#include "rtl/Stream.h"

#include <cstdint>
#include <vector>

namespace package {

// The format code of a packaged sound, as stored in packages.
enum class TPzSoundFormat : uint8_t { pzsfUnknown = 0, pzsfWAV = 1, pzsfMIDI = 2, pzsfWMA = 3, pzsfMP3 = 4 };

struct TSoundIDFormat {
    int32_t soundId = 0;
    TPzSoundFormat format = TPzSoundFormat::pzsfUnknown;

    bool operator==(const TSoundIDFormat&) const = default;
};

// Which format each packaged sound has, stored as chunks: i32 tag, i32 size, payload.
class TSoundIDFormatAssoc {
public:
    static constexpr int32_t kPairTag = 44449;
    static constexpr int32_t kEndTag = 44448;

    void Add(int32_t soundId, TPzSoundFormat format) { pairs_.push_back({soundId, format}); }
    void Clear() { pairs_.clear(); }
    int Count() const { return static_cast<int>(pairs_.size()); }
    // The pair at index, or none out of range.
    const TSoundIDFormat* Get(int index) const;
    // The format of the first pair with that ID; unknown when absent.
    TPzSoundFormat FormatOf(int32_t soundId) const;

    void SaveToStream(rtl::TStream& stream) const;
    // Replaces the list by the pairs of the whole stream, read from its start.
    void LoadFromStream(rtl::TStream& stream);

private:
    std::vector<TSoundIDFormat> pairs_;
};

} // namespace package
