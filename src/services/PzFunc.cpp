/*
 * Implements the shared helper functions: one process-wide TPzStandardFunc, reached through
 * StandardFunc, owns the random source and seeds it once when it is first used. The other helpers
 * are stateless: text conversion, word copying, memory trimming, the documents folder, and a table
 * of division by 25.
 */
#include "services/PzFunc.h"

#include "rtl/StringList.h"

#include <QStandardPaths>

#include <charconv>
#include <cstring>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace services {

TPzStandardFunc::TPzStandardFunc()
{
    random_.Randomize();
}

TPzStandardFunc& StandardFunc()
{
    // This is a function-local static, so it is built on the first call, and the random source is
    // seeded at that moment.
    static TPzStandardFunc instance;
    return instance;
}

std::string TPzStandardFunc::LowerText(const std::string& text)
{
    return rtl::LowerCase(text);
}

void TPzStandardFunc::MoveLongs(const uint32_t* source, uint32_t* destination, size_t count)
{
    std::memmove(destination, source, count * sizeof(uint32_t));
}

void TPzStandardFunc::TrimWorkingSet()
{
#if defined(Q_OS_WIN)
    // Passing -1 for both sizes asks Windows to trim the process working set; on other systems
    // without glibc the function does nothing.
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
#elif defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::string TPzStandardFunc::DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

int32_t TPzStandardFunc::TextToIntOrZero(const std::string& text)
{
    // Leading spaces and tabs are skipped. Input that is blank or empty gives 0.
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return 0;
    // from_chars takes '-' but not '+', so one '+' is stepped over; "+-5" keeps its '+' and so
    // fails.
    if (text[start] == '+' && start + 1 < text.size() && text[start + 1] != '-')
        ++start;
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data() + start, end, value);
    // The whole rest of the text must be the number: "12a" and values beyond the int32 range give
    // 0.
    return error == std::errc() && ptr == end ? value : 0;
}

void DivBy25Table(TDivBy25Table& table)
{
    // Entry 49 is 1 and entry 6399 is 255, so every entry fits in a byte.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(i / 25);
}

} // namespace services
