/*
 * Replaces an icon image inside a Windows PE executable, in place and at the same size.
 * FindResourceSection reads the DOS and PE headers to find the resource directory and the section
 * holding it. TResTree walks that directory from the section's file offset and collects the
 * icon-image data entries. PatchExecutableIcon picks the first entry with the wanted name ID,
 * finds an ICO image of exactly that byte size, and copies its bytes over the old image.
 * ReplaceExecutableIcon does the patch in memory and writes the file only if the patch did not
 * throw.
 */
#include "package/ExecutableIcon.h"

#include "rtl/FileStream.h"
#include "rtl/MemoryStream.h"
#include "rtl/SafeFile.h"

#include <cstring>

namespace package {

namespace {

// The resource type of single icon images in the tree's first level.
constexpr uint32_t kIconImageType = 3;
constexpr uint32_t kSubdirectoryBit = 0x80000000u;
constexpr int kLevels = 3; // type, name, language

// Bounds-checked little-endian reads from a byte buffer.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    // Written so that offset plus count is never computed: with a size of 10, an offset of 8 and a
    // count of 4 it gives false without overflowing.
    bool Has(size_t offset, size_t count) const { return offset <= bytes_.size() && count <= bytes_.size() - offset; }
    // Unchecked; callers check the range with Has first.
    uint16_t U16(size_t offset) const { return static_cast<uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8)); }
    uint32_t U32(size_t offset) const
    {
        uint32_t v = 0;
        // Little-endian: the bytes 01 02 03 04 give 0x04030201.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | bytes_[offset + static_cast<size_t>(i)];
        return v;
    }

private:
    const std::vector<uint8_t>& bytes_;
};

struct TResourceSection {
    uint32_t VirtualAddress = 0;
    uint32_t PointerToRawData = 0;
};

TResourceSection FindResourceSection(const std::vector<uint8_t>& exe, const std::string& path)
{
    const EIconPatchError noSection("No resource section exists in\n" + path);
    const Reader r(exe);
    // 0x5A4D is "MZ" read little-endian; offset 60 holds the PE header's offset.
    if (!r.Has(0, 64) || r.U16(0) != 0x5A4D)
        throw noSection;
    const size_t pe = r.U32(60);
    // 0x00004550 is "PE\0\0"; the 4 + 20 + 224 bytes are the signature, the file header and a PE32
    // optional header.
    if (!r.Has(pe, 4 + 20 + 224) || r.U32(pe) != 0x00004550)
        throw noSection;
    const size_t fileHeader = pe + 4;
    const size_t optionalHeader = fileHeader + 20;
    const uint16_t sections = r.U16(fileHeader + 2);
    // PE32 keeps its data directories at 96; a 64-bit image (PE32+) at 112.
    const size_t directories = optionalHeader + (r.U16(optionalHeader) == 0x20B ? 112 : 96);
    if (!r.Has(directories, 16 * 8))
        throw noSection;
    // Data directory 2 is the resource table; each directory entry has 8 bytes, an RVA then a
    // size.
    const uint32_t rva = r.U32(directories + 2 * 8);
    const uint32_t size = r.U32(directories + 2 * 8 + 4);
    if (rva == 0 || size == 0)
        throw noSection;
    // Section headers follow the optional header as the file header sizes it.
    size_t header = optionalHeader + r.U16(fileHeader + 16);
    // Section headers are 40 bytes each: VirtualAddress at 12, SizeOfRawData at 16 and
    // PointerToRawData at 20. The sum is taken in 64 bits so that it cannot wrap.
    for (uint16_t i = 0; i < sections; ++i, header += 40) {
        if (!r.Has(header, 40))
            throw noSection;
        const uint32_t va = r.U32(header + 12);
        const uint32_t rawSize = r.U32(header + 16);
        if (va <= rva && rva < uint64_t(va) + rawSize) {
            // Tree offsets are later taken from PointerToRawData, which works only if the
            // directory starts exactly at the section's start.
            if (va != rva)
                throw EIconPatchError("Resources not at start of Section!");
            return {va, r.U32(header + 20)};
        }
    }
    throw noSection;
}


} // namespace

TResTree::TResTree(const std::vector<uint8_t>& bytes, size_t base) : Bytes(bytes), Base(base)
{
    // Marking the root as read stops an entry that points back to it.
    directoriesRead_.insert(base);
    Root = ReadDir(base, 0);
}

std::unique_ptr<TResDir> TResTree::ReadDir(size_t offset, int level)
{
    const Reader r(Bytes);
    auto dir = std::make_unique<TResDir>();
    // A directory header that runs past the buffer gives an empty directory.
    if (!r.Has(offset, 16))
        return dir;
    dir->Characteristics = r.U32(offset);
    dir->TimeDateStamp = r.U32(offset + 4);
    dir->MajorVersion = r.U16(offset + 8);
    dir->MinorVersion = r.U16(offset + 10);
    dir->NumberOfNamedEntries = r.U16(offset + 12);
    dir->NumberOfIdEntries = r.U16(offset + 14);
    const size_t count = size_t(dir->NumberOfNamedEntries) + dir->NumberOfIdEntries;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = offset + 16 + i * 8;
        if (!r.Has(at, 8))
            break;
        auto entry = std::make_unique<TResEnt>();
        entry->NameOrID = r.U32(at);
        entry->OffsetToData = r.U32(at + 4);
        if (level == 0 && entry->NameOrID != kIconImageType)
            continue; // only icon images are followed
        // The leaf inherits the name of the latest level-1 entry and the language of the latest
        // level-2 entry passed on the way down.
        if (level == 1)
            currentName_ = entry->NameOrID;
        else if (level == 2)
            currentLanguage_ = entry->NameOrID;
        // Entry offsets count from the start of the resource directory, hence Base.
        const size_t child = Base + (entry->OffsetToData & ~kSubdirectoryBit);
        if (entry->OffsetToData & kSubdirectoryBit) {
            // The tree has three levels; deeper directories are not followed, nor a directory
            // reached again: a loop, or a branch shared by many entries, which would multiply
            // the walk (a few kilobytes could ask for billions of entries).
            if (level + 1 < kLevels && directoriesRead_.insert(child).second)
                entry->Children.push_back(ReadDir(child, level + 1));
        } else if (r.Has(child, 16)) {
            auto data = std::make_unique<TResData>();
            data->OffsetToData = r.U32(child);
            data->Size = r.U32(child + 4);
            data->CodePage = r.U32(child + 8);
            data->Reserved = r.U32(child + 12);
            data->IconNameID = currentName_;
            data->LanguageID = currentLanguage_;
            DataEntries.push_back(data.get());
            entry->Children.push_back(std::move(data));
        }
        // Entries that led nowhere, through a bad offset or a directory already read, are left out
        // of the tree.
        if (!entry->Children.empty())
            dir->Children.push_back(std::move(entry));
    }
    return dir;
}

bool IsPEExecutableFile(const std::string& path)
{
    rtl::TFileStream file(path, rtl::TFileStream::Mode::Read);
    char magic[2] = {};
    return file.Read(magic, 2) == 2 && magic[0] == 'M' && magic[1] == 'Z';
}

void PatchExecutableIcon(std::vector<uint8_t>& exe, const std::vector<uint8_t>& icoFile, uint32_t iconId,
                         const std::string& path)
{
    const TResourceSection section = FindResourceSection(exe, path);
    const TResTree tree(exe, section.PointerToRawData);
    const TResData* chosen = nullptr;
    for (const TResData* data : tree.DataEntries) {
        // An iconId of 0 takes the first entry with a non-zero size and offset.
        if ((iconId == 0 || data->IconNameID == iconId) && data->Size != 0 && data->OffsetToData != 0) {
            chosen = data;
            break;
        }
    }
    if (!chosen)
        throw EIconPatchError("No matching icon exists in\n" + path);
    // Turns the data RVA into a file offset: with an RVA of 0x5100, a section VA of 0x5000 and a
    // raw pointer of 0x4400, the target is 0x4500.
    const int64_t target = int64_t(chosen->OffsetToData) - section.VirtualAddress + section.PointerToRawData;

    // The ICO file: header (reserved, type, count), then 16-byte directory entries.
    const Reader ico(icoFile);
    const EIconPatchError noIcon("No matching icon.");
    if (!ico.Has(0, 6))
        throw noIcon;
    if (ico.U16(0) != 0 && ico.U16(2) != 1)
        throw noIcon;
    // ICO directory entries start at 6 and are 16 bytes each; the image byte size is at 8 and its
    // file offset at 12. The loop also stops at the end of the buffer.
    const uint16_t count = ico.U16(4);
    int64_t source = -1;
    for (size_t i = 0; i < count && ico.Has(6 + i * 16, 16); ++i) {
        const size_t entry = 6 + i * 16;
        // Matching on byte size only lets the copy leave every other part of the executable where
        // it was.
        if (ico.U32(entry + 8) == chosen->Size) {
            source = ico.U32(entry + 12);
            break;
        }
    }
    if (source < 0)
        throw noIcon;

    const size_t size = chosen->Size;
    // Both ranges are checked before copying, and so is a negative target.
    if (target < 0 || !Reader(exe).Has(static_cast<size_t>(target), size) || !ico.Has(static_cast<size_t>(source), size))
        throw EIconPatchError("Error while copying the icon.");
    std::memcpy(exe.data() + target, icoFile.data() + source, size);
}

void ReplaceExecutableIcon(const std::string& path, const std::vector<uint8_t>& icoFile, uint32_t iconId)
{
    rtl::TMemoryStream file;
    file.LoadFromFile(path);
    std::vector<uint8_t> exe = file.TakeBytes();
    PatchExecutableIcon(exe, icoFile, iconId, path);
    rtl::WriteFileReplacing(path, exe);
}

} // namespace package
