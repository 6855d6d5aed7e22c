/*
 * Keeps up to four per-level lists of game times, fastest first, and moves them to and from the
 * HGSC file. AddEntry and LoadFromStream change the lists. Qualifies and GetEntry read them,
 * treating any slot past a list's end as empty (time -1). A file is checked for the signature
 * before it is replaced or read, and a file that fails to load is set aside so the game starts
 * with empty tables.
 */
#include "package/HighScore.h"

#include "package/StreamIO.h"
#include "rtl/Exceptions.h"
#include "rtl/FileStream.h"
#include "rtl/MemoryStream.h"
#include "rtl/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace package {

namespace {

constexpr char kSignature[4] = {'H', 'G', 'S', 'C'};
constexpr int64_t kSmallestEntry = 9; // name length, time, level

} // namespace

void THighScore::AddEntry(const THighScoreData& entry)
{
    // The flag is set before the level check, so even a dropped entry marks the table as changed.
    changed_ = true;
    if (entry.level >= kLevels)
        return;
    auto& list = levels_[entry.level];
    auto at = list.begin();
    // Entries with an equal time stay ahead of the new one, and the scan stops at the first empty
    // slot; times 40, 55, 55 and a new 55 give 40, 55, 55, 55.
    while (at != list.end() && at->time != -1 && at->time <= entry.time)
        ++at;
    list.insert(at, entry);
}

THighScoreData THighScore::GetEntry(int level, int index) const
{
    if (level < 0 || level >= kLevels || index < 0 || index >= Count(level))
        return {};
    return levels_[static_cast<size_t>(level)][static_cast<size_t>(index)];
}

int THighScore::Count(int level) const
{
    return level < 0 || level >= kLevels ? 0 : static_cast<int>(levels_[static_cast<size_t>(level)].size());
}

bool THighScore::Qualifies(int level, int32_t time, int* position) const
{
    for (int i = 0; i < kShown; ++i) {
        const int32_t entryTime = GetEntry(level, i).time;
        // The strict comparison keeps a tie out of the existing slot, as AddEntry does; past a
        // list's end GetEntry gives time -1, so a level with three entries qualifies any time, at
        // position 3 at the latest.
        if (entryTime == -1 || entryTime > time) {
            if (position)
                *position = i;
            return true;
        }
    }
    if (position)
        *position = -1;
    return false;
}

void THighScore::SaveToStream(rtl::TStream& stream) const
{
    // Built whole in memory first, then copied out.
    rtl::TMemoryStream buffer;
    buffer.WriteBuffer(kSignature, 4);
    for (int level = 0; level < kLevels; ++level) {
        const auto& list = levels_[static_cast<size_t>(level)];
        if (list.empty())
            continue;
        // The size counts the u32 entry count plus, per entry, the name with its u32 length, the
        // i32 time and the level byte; names "Ann" and "Bo" give 4 + 12 + 11 = 27.
        uint32_t size = 4;
        for (const THighScoreData& entry : list)
            size += static_cast<uint32_t>(entry.name.size()) + 9;
        io::WriteU16(buffer, static_cast<uint16_t>(kFirstLevelTag + level));
        io::WriteU32(buffer, size);
        io::WriteU32(buffer, static_cast<uint32_t>(list.size()));
        for (const THighScoreData& entry : list) {
            io::WriteLengthText(buffer, entry.name);
            io::WriteI32(buffer, entry.time);
            io::WriteU8(buffer, entry.level);
        }
    }
    io::WriteU16(buffer, kEndTag);
    io::WriteBytes(stream, buffer.Bytes());
}

void THighScore::LoadFromStream(rtl::TStream& stream)
{
    char signature[4] = {};
    if (stream.Remaining() < 4)
        return;
    stream.ReadBuffer(signature, 4);
    if (std::memcmp(signature, kSignature, 4) != 0)
        return;
    for (uint16_t tag; (tag = io::ReadU16(stream)) != kEndTag;) {
        if (tag < kFirstLevelTag || tag >= kFirstLevelTag + kLevels)
            continue; // any other word is passed over by itself
        io::ReadU32(stream); // the table's size; the entries say it again
        const uint32_t count = io::ReadU32(stream);
        // This rejects a count that the remaining bytes cannot hold at 9 bytes per entry, before
        // any entry is read or memory reserved.
        stream.RequireRemaining(count * kSmallestEntry);
        // Only the first ten of a level are ever shown or compared; the rest are passed over.
        std::vector<THighScoreData> list;
        list.reserve(std::min<uint32_t>(count, kShown));
        for (uint32_t i = 0; i < count; ++i) {
            if (list.size() == kShown) {
                // A passed-over entry is its u32 name length and the name, then 5 bytes of time
                // and level.
                io::Skip(stream, io::ReadU32(stream));
                io::Skip(stream, 5);
                continue;
            }
            THighScoreData entry;
            entry.name = io::ReadLengthText(stream);
            entry.time = io::ReadI32(stream);
            entry.level = io::ReadU8(stream);
            list.push_back(std::move(entry));
        }
        // Only tags found in the stream replace a level's list; levels the stream lacks keep their
        // earlier entries.
        levels_[tag - kFirstLevelTag] = std::move(list);
    }
    changed_ = false;
}

void THighScore::SaveToFile(const std::string& path) const
{
    // A missing file is written; an existing one only if it starts with HGSC.
    if (QFileInfo::exists(QString::fromStdString(path)) && !IsHighScoreFile(path))
        throw rtl::EFOpenError("The file \"" + path + "\" is not a high-score file and is not replaced.");
    rtl::TMemoryStream buffer;
    SaveToStream(buffer);
    rtl::WriteFileReplacing(path, buffer.Bytes());
}

void THighScore::LoadFromFile(const std::string& path)
{
    rtl::TMemoryStream buffer;
    buffer.LoadFromFile(path, kMaxFileSize);
    rtl::NameFileInErrors(path, [&] { LoadFromStream(buffer); });
    changed_ = false;
}

std::string HighScoreFilePath(const std::string& folder, const std::string& fileName)
{
    const bool plain = !fileName.empty() && fileName != "." && fileName != ".." &&
                       fileName.find_first_of("/\\:") == std::string::npos;
    return plain ? folder + "/" + fileName : std::string();
}

bool IsHighScoreFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    char signature[4] = {};
    return file.read(signature, 4) == 4 && std::memcmp(signature, kSignature, 4) == 0;
}

std::optional<std::string> LoadHighScoreFile(THighScore& table, const std::string& path)
{
    if (!IsHighScoreFile(path))
        return std::nullopt;
    std::string reason;
    try {
        table.LoadFromFile(path);
        return std::nullopt;
    } catch (const std::exception& error) {
        reason = error.what();
    }
    // Reading may have replaced some levels before it failed, so the whole table is reset.
    table = THighScore();
    std::string message = "The high-score file could not be read (" + reason + ").\n";
    try {
        message += "It was renamed to \"" + rtl::SetFileAside(path) + "\"";
    } catch (const rtl::EFOpenError&) {
        message += "It could not be renamed either";
    }
    return message + " and the game starts with empty high-score tables.";
}

} // namespace package
