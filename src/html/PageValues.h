#pragma once

#include "package/HighScore.h"

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace html {

// The game's values a page shows in place of its placeholders.
struct TPageValues {
    const package::THighScore* highScore = nullptr; // not owned; none leaves HIGHSCORE_ as is
    uint8_t level = 0;                              // which table: 0 Easy .. 3 Very Easy
    int32_t timerCount = 0;                         // seconds
    std::string currentBitmapName;
    std::string currentName;
};

// (placeholder, value) in the order they are replaced.
using TPlaceholders = std::vector<std::pair<QString, QString>>;

// The high-score entries first (only with a table), then the current values.
TPlaceholders Placeholders(const TPageValues& values);

} // namespace html
