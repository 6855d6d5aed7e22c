#pragma once

#include "rtl/Stream.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace package {

// One entry of a high-score table; time -1 marks an empty slot.
struct THighScoreData {
    std::string name;
    int32_t time = -1;
    uint8_t level = 0;

    bool operator==(const THighScoreData&) const = default;
};

// The best game times per level (0 Easy, 1 Normal, 2 Hard, 3 Very Easy), shortest first, and
// their file: "HGSC", a tagged table per level that has entries, end tag 4320.
class THighScore {
public:
    static constexpr int kLevels = 4;
    static constexpr int kShown = 10;
    static constexpr uint16_t kEndTag = 4320;
    static constexpr uint16_t kFirstLevelTag = 4321;
    // Far more than ten entries of four levels with long names; a larger file is refused.
    static constexpr int64_t kMaxFileSize = int64_t(16) << 20;

    // Entries with a level outside 0..3 are not stored.
    void AddEntry(const THighScoreData& entry);
    // A copy of the entry, or an empty entry for an index outside the list.
    THighScoreData GetEntry(int level, int index) const;
    int Count(int level) const;
    // Whether a game of that time enters the first ten of the level, and at which position
    // (-1 when it does not).
    bool Qualifies(int level, int32_t time, int* position = nullptr) const;
    bool Changed() const { return changed_; }

    void SaveToStream(rtl::TStream& stream) const;
    // A stream without the signature leaves the table as it was; a short one raises EReadError.
    // Of each level's table only the first ten entries are kept.
    void LoadFromStream(rtl::TStream& stream);
    // Written through a temporary file in the same folder, renamed over the target. An
    // existing file that is not a high-score file is not replaced (rtl::EFOpenError).
    void SaveToFile(const std::string& path) const;
    void LoadFromFile(const std::string& path);

private:
    std::array<std::vector<THighScoreData>, kLevels> levels_;
    bool changed_ = false;
};

// The high-score file of a project: fileName (the package's choice) in folder. Only a plain
// file name counts; one with a separator, a drive or "." / ".." gives "" (no file), so a
// package cannot read, set aside or overwrite anything outside the folder.
std::string HighScoreFilePath(const std::string& folder, const std::string& fileName);

// Whether path is a regular file that begins with the high-score signature. Files of other
// kinds under the chosen name are the user's, and are never set aside or written over.
bool IsHighScoreFile(const std::string& path);

// Loads the user's high-score file into table. A damaged one must not stop every start: it is
// set aside (rtl::SetFileAside, never deleted), the table is left empty, and the message
// returned says so. A missing file, or a file that is not a high-score file, loads nothing
// and is left alone; nothing is returned then, nor when the file loaded.
std::optional<std::string> LoadHighScoreFile(THighScore& table, const std::string& path);

} // namespace package
