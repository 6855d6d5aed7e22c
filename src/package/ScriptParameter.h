#pragma once

#include "rtl/Exceptions.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace package {

class EScriptParamErr : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// One parameter of a script command: kind 1 is a 32-bit little-endian integer, kind 2 a text.
// Other kinds are kept and streamed like these; no command uses them.
struct TScriptParam {
    static constexpr int32_t kInteger = 1;
    static constexpr int32_t kText = 2;

    int32_t kind = 0;
    std::vector<uint8_t> data;

    int32_t Size() const { return static_cast<int32_t>(data.size()); }
    // The integer of a kind-1 parameter (0 when it has fewer than 4 bytes).
    int32_t AsInteger() const;
    std::string AsText() const { return {data.begin(), data.end()}; }
};

// The ordered parameter list of a script item; it owns copies of the parameters' data.
class TScriptParameter {
public:
    static constexpr uint32_t kStartMarker = 0x00DEEDEE;
    static constexpr uint32_t kParamTag = 0x00DEEDEF;
    static constexpr uint32_t kEndTag = 0x00DEEDE0;

    void Add(int32_t kind, int32_t size, const void* data);
    void AddInteger(int32_t value);
    void Delete(int index);
    void Clear() { items_.clear(); }
    const TScriptParam& Items(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }

    void Assign(const TScriptParameter& source) { items_ = source.items_; }

    void SaveToStream(rtl::TStream& stream) const;
    // Appends the parameters it reads; a wrong start marker raises EScriptParamErr.
    void LoadFromStream(rtl::TStream& stream);

    bool operator==(const TScriptParameter& other) const;

private:
    std::vector<TScriptParam> items_;
};

inline bool operator==(const TScriptParam& a, const TScriptParam& b)
{
    return a.kind == b.kind && a.data == b.data;
}

} // namespace package
