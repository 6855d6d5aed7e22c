#pragma once

#include "rtl/Exceptions.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace html {

// A width or height of a page command that is not a decimal integer.
class EConvertError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// A page name that would leave the game's page folder.
class ERefusedPage : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// The text of a show-page command: "page" or "page,width,height" in comma-text form.
struct TPageRequest {
    std::string page;
    std::optional<QSize> size;
};

// Raises EConvertError for a width or height that is not a number.
TPageRequest ParsePageRequest(const std::string& text);

// The folder pages are looked up in, ending with a separator: a packaged game's executable
// folder; for a project preview the folder of the third argument when there are exactly three,
// otherwise of the first (the project file). arguments excludes the program name.
QString PageFolder(const QString& executablePath, const QStringList& arguments, bool packaged);

// The page's path in folder. A game's pages come from its own folder only: a name that is
// absolute, names a drive (":\\") or has a ".." component raises ERefusedPage.
QString ResolvePage(const QString& folder, const QString& page);

// Whether path is an existing regular file inside folder, links followed.
bool IsFileInFolder(const QString& folder, const QString& path);

} // namespace html
