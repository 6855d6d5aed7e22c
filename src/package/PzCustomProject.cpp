/*
 * Looks up a text in the project's translation list.
 */
#include "package/PzCustomProject.h"

namespace package {

std::string TPzCustomProject::TranslateText(const std::string& text) const
{
    std::string result = text;
    const std::string key = rtl::LowerCase(text);
    // Every line is scanned with no early exit, so the last matching key wins. Lines without '='
    // are skipped. With "Play=Start" then "play=", the result is the text itself.
    for (const std::string& line : Translations.Items()) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || rtl::LowerCase(line.substr(0, equals)) != key)
            continue;
        const std::string value = line.substr(equals + 1);
        result = value.empty() ? text : value;
    }
    return result;
}

} // namespace package
