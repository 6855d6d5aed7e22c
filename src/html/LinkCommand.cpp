/*
 * Turns a clicked link's text into a script item's command and parameter. The last path segment is
 * matched against the fixed action names, then the execute and play names. Anything else opens the
 * whole link hidden. Every path clears the old parameter first.
 */
#include "html/LinkCommand.h"

#include "package/CommandId.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace html {

namespace {

using package::TCommandId;

struct TFixedCommand {
    std::string_view text;
    TCommandId id;
};

constexpr std::array kFixedCommands{
    TFixedCommand{"ACT_CLOSE", TCommandId::ClosePage},    TFixedCommand{"ACT_NONE", TCommandId::None},
    TFixedCommand{"ACT_EXIT_APP", TCommandId::Exit},      TFixedCommand{"ACT_EXIT_APP_NO_CONFIRM", TCommandId::ExitNoConfirm},
    TFixedCommand{"ACT_ABOUT_DLG", TCommandId::About},    TFixedCommand{"ACT_NEW_GAME", TCommandId::NewGame},
    TFixedCommand{"ACT_LOAD_GAME", TCommandId::OpenGame},
};

constexpr int32_t kOpenHidden = package::Id(TCommandId::OpenHidden);
constexpr int32_t kPlayPicture = package::Id(TCommandId::PlayPicture);
constexpr int32_t kOpenNormal = package::Id(TCommandId::Open);
constexpr std::string_view kExecuteApp = "ACT_EXECUTE_APP";
constexpr std::string_view kPlayPrefix = "ACT_PLAY_";

// Only plain decimal digits that fit 32 bits count as a picture number.
bool ParsePictureNumber(std::string_view digits, int32_t& number)
{
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(),
                                       [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // all_of has already rejected signs and spaces; from_chars then fails on values past
    // 2147483647, so "99999999999" is refused.
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
}

} // namespace

void SetLinkCommand(package::TScriptItem& item, const std::string& link,
                    const std::string& executeParam)
{
    // A leftover parameter of an earlier click must never ride along with this command.
    item.Parameter().Clear();
    const std::string_view whole(link);
    const auto slash = whole.rfind('/');
    // With no slash the whole link is matched, so "ACT_CLOSE" and "pages/ACT_CLOSE" both give
    // ClosePage.
    const std::string_view text = slash == std::string_view::npos ? whole : whole.substr(slash + 1);

    for (const auto& fixed : kFixedCommands) {
        if (text == fixed.text) {
            item.SetID(package::Id(fixed.id));
            return;
        }
    }
    if (text == kExecuteApp) {
        item.SetID(kOpenNormal);
        package::AddText(item, executeParam);
        return;
    }
    // The prefix may stand anywhere in the tail, so "x_ACT_PLAY_12" plays picture 12.
    // "ACT_PLAY_-3" and "ACT_PLAY_" fail to parse and give no command rather than opening the
    // link.
    if (const auto play = text.find(kPlayPrefix); play != std::string_view::npos) {
        int32_t number = 0;
        if (ParsePictureNumber(text.substr(play + kPlayPrefix.size()), number)) {
            item.SetID(kPlayPicture);
            item.Parameter().AddInteger(number);
        } else {
            item.SetID(package::Id(TCommandId::None));
        }
        return;
    }
    // Unlike the matches above, the full link goes along, not only its tail.
    item.SetID(kOpenHidden);
    package::AddText(item, link);
}

void SetSubmitCommand(package::TScriptItem& item, bool entryForm)
{
    // A submit carries no parameter, so only the ID is set after clearing.
    item.Parameter().Clear();
    item.SetID(entryForm ? kOpenNormal : package::Id(TCommandId::None));
}

} // namespace html
