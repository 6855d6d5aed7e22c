/*
 * Turns the text of a show-page command into a page name and an optional size, works out the
 * folder pages come from, and checks names and files against that folder. ParsePageRequest splits
 * the comma text and converts width and height strictly through ToInteger. PageFolder gives the
 * base folder, ending with a separator, and ResolvePage refuses any name that could leave it
 * before joining the two. IsFileInFolder compares canonical paths, so links are followed.
 */
#include "html/PageRequest.h"

#include "rtl/StringList.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <charconv>

namespace html {

namespace {

// from_chars takes a minus sign but not a plus, so one leading plus is skipped first; the rest
// must then be an int in range with nothing left over. "+640" gives 640; "", "+", "64px" and
// "99999999999" raise EConvertError.
int ToInteger(const std::string& text)
{
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

QString FolderOf(const QString& path)
{
    // absolutePath is the folder holding the file, which has no trailing separator except at the
    // root.
    const QString folder = QFileInfo(path).absolutePath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

TPageRequest ParsePageRequest(const std::string& text)
{
    rtl::TStringList items;
    items.SetCommaText(text);
    TPageRequest request;
    if (items.Count() > 0)
        request.page = items[0];
    // Only exactly three items give a size; with two or four the extra items are ignored, and with
    // none the page name stays empty.
    if (items.Count() == 3)
        request.size = QSize(ToInteger(items[1]), ToInteger(items[2]));
    return request;
}

QString PageFolder(const QString& executablePath, const QStringList& arguments, bool packaged)
{
    if (packaged || arguments.isEmpty())
        return FolderOf(executablePath);
    return FolderOf(arguments.size() == 3 ? arguments[2] : arguments[0]);
}

QString ResolvePage(const QString& folder, const QString& page)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Splitting on both slash kinds catches "a\..\b" as well as "a/../b"; a component such as
    // "..." is allowed.
    const bool outside = QDir::isAbsolutePath(page) || page.startsWith(QLatin1Char('\\')) ||
                         page.contains(QLatin1Char(':')) ||
                         page.split(separators).contains(QStringLiteral(".."));
    if (outside)
        throw ERefusedPage("The page \"" + page.toStdString() + "\" is not in the game's page folder.");
    return folder + page;
}

bool IsFileInFolder(const QString& folder, const QString& path)
{
    // A folder that does not exist gives an empty canonical path, so nothing counts as inside it.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(path);
    if (root.isEmpty() || !file.isFile())
        return false;
    const QString canonical = file.canonicalFilePath();
    // The separator is added so a root "/games/a" does not match "/games/ab/page.html".
    return canonical.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

} // namespace html
