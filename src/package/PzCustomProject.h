#pragma once

#include "rtl/PzComponent.h"
#include "rtl/StringList.h"

#include <string>

namespace package {

// The base of projects: a translation list of key=value lines. Nothing in the program fills
// it, so texts pass through unchanged unless a caller has.
class TPzCustomProject : public rtl::TPzComponent {
public:
    rtl::TStringList Translations;

    // The value of the last line whose key equals text (compared in lower case); an empty
    // value keeps the text.
    std::string TranslateText(const std::string& text) const;
};

} // namespace package
