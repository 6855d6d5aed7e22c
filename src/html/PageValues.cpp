/*
 * Turns the game's values into ordered placeholder and value pairs for the page script: when a
 * table is given, a name and time for each shown entry of the chosen level, then the current time,
 * bitmap name and player name.
 */
#include "html/PageValues.h"

#include "services/ClockText.h"

namespace html {

namespace {

QString ClockText(int32_t seconds)
{
    return QString::fromStdString(services::ClockText(seconds));
}

} // namespace

TPlaceholders Placeholders(const TPageValues& values)
{
    TPlaceholders result;
    // Empty entries show a single space.
    const QString blank(QLatin1Char(' '));
    if (values.highScore) {
        for (int n = 0; n < package::THighScore::kShown; ++n) {
            const auto entry = values.highScore->GetEntry(values.level, n);
            // A time of -1 marks an unused entry, so its name is blanked too.
            const bool empty = entry.time == -1;
            // Numbering starts at 0, so the first entry fills HIGHSCORE_NAME_0 and
            // HIGHSCORE_TIME_0.
            const QString index = QString::number(n);
            result.emplace_back(QStringLiteral("HIGHSCORE_NAME_") + index,
                                empty || entry.name.empty() ? blank
                                                            : QString::fromStdString(entry.name));
            result.emplace_back(QStringLiteral("HIGHSCORE_TIME_") + index,
                                empty ? blank : ClockText(entry.time));
        }
    }
    // The current values are added with or without a table.
    result.emplace_back(QStringLiteral("CURRENT_TIME"), ClockText(values.timerCount));
    result.emplace_back(QStringLiteral("CURRENT_BITMAP_NAME"),
                        QString::fromStdString(values.currentBitmapName));
    result.emplace_back(QStringLiteral("CURRENT_NAME"), QString::fromStdString(values.currentName));
    return result;
}

} // namespace html
