#pragma once

#include "rtl/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace package {

class EIconPatchError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

struct TResTree;

// A node of a PE resource tree; owns its children.
struct TRes {
    virtual ~TRes() = default;
    std::vector<std::unique_ptr<TRes>> Children;
};

struct TResDir : TRes {
    uint32_t Characteristics = 0;
    uint32_t TimeDateStamp = 0;
    uint16_t MajorVersion = 0;
    uint16_t MinorVersion = 0;
    uint16_t NumberOfNamedEntries = 0;
    uint16_t NumberOfIdEntries = 0;
};

struct TResEnt : TRes {
    uint32_t NameOrID = 0;
    uint32_t OffsetToData = 0; // high bit: a subdirectory
};

struct TResData : TRes {
    uint32_t OffsetToData = 0; // an RVA
    uint32_t Size = 0;
    uint32_t CodePage = 0;
    uint32_t Reserved = 0;
    uint32_t IconNameID = 0;
    uint32_t LanguageID = 0;
};

// The icon-image branch of a PE file's resource directory.
struct TResTree {
    // Reads the tree whose directories start at `base` in `bytes`; only resource type 3 (icon
    // images) is followed. Bad offsets end the branch they are in; each directory is read once.
    TResTree(const std::vector<uint8_t>& bytes, size_t base);

    const std::vector<uint8_t>& Bytes;
    size_t Base;
    std::unique_ptr<TResDir> Root;
    std::vector<const TResData*> DataEntries; // in walk order; owned by their parents

private:
    std::unique_ptr<TResDir> ReadDir(size_t offset, int level);
    uint32_t currentName_ = 0;
    uint32_t currentLanguage_ = 0;
    std::unordered_set<size_t> directoriesRead_;
};

// Does the file start like a Windows executable ("MZ")?
bool IsPEExecutableFile(const std::string& path);

// Replaces, byte for byte, the icon image `iconId` of the PE file at path with the image of
// the same byte size from an ICO file. Raises EIconPatchError with the messages the creator
// shows; the file is only written when the patch succeeded.
void ReplaceExecutableIcon(const std::string& path, const std::vector<uint8_t>& icoFile, uint32_t iconId);
// The same patch on the executable's bytes in memory; path only names the file in messages.
void PatchExecutableIcon(std::vector<uint8_t>& exe, const std::vector<uint8_t>& icoFile, uint32_t iconId,
                         const std::string& path);

} // namespace package
