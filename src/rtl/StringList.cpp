/*
 * Stores strings with bounds-checked access and treats items of the form name=value as a
 * case-insensitive table. It converts the list to and from comma text and line text. Comma text
 * quotes items that hold blanks, control bytes, quotes or commas, doubling inner quotes, and the
 * parser reverses that. Line text ends each item with CR LF and splits on CR, LF or CR LF.
 */
#include "rtl/StringList.h"

#include "rtl/Exceptions.h"

#include <algorithm>
#include <utility>

namespace rtl {

namespace {

constexpr char kQuote = '"';
constexpr char kDelimiter = ',';

// '\0' is excluded because at() returns it past the end of the text, which stops every
// blank-skipping loop there.
bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

bool NeedsQuotes(const std::string& item)
{
    return std::any_of(item.begin(), item.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == kQuote || c == kDelimiter;
    });
}

// Doubles inner quotes: say "hi" becomes "say ""hi""".
std::string Quoted(const std::string& item)
{
    std::string result(1, kQuote);
    for (char c : item) {
        result += c;
        if (c == kQuote)
            result += kQuote;
    }
    result += kQuote;
    return result;
}

// Only the letters A to Z are changed; every other byte passes through, so comparisons ignore case
// only for those letters.
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), ToLower);
    return text;
}

bool SameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return ToLower(x) == ToLower(y);
    });
}

const std::string& TStringList::operator[](int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)];
}

std::string& TStringList::operator[](int index)
{
    return const_cast<std::string&>(std::as_const(*this)[index]);
}

int TStringList::Add(const std::string& item)
{
    items_.push_back(item);
    return Count() - 1;
}

void TStringList::Delete(int index)
{
    (void)(*this)[index];
    // operator[] above has already thrown EListError for a bad index.
    items_.erase(items_.begin() + index);
}

int TStringList::IndexOfName(const std::string& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const std::string& item = items_[static_cast<size_t>(i)];
        // Only the text before the first '=' is the name. Items without '=' never match, and the
        // first match wins.
        const size_t eq = item.find('=');
        if (eq != std::string::npos && SameText(item.substr(0, eq), name))
            return i;
    }
    return -1;
}

std::string TStringList::Name(int index) const
{
    const std::string& item = (*this)[index];
    const size_t eq = item.find('=');
    return eq == std::string::npos ? std::string() : item.substr(0, eq);
}

std::string TStringList::ValueFromIndex(int index) const
{
    const std::string& item = (*this)[index];
    const size_t eq = item.find('=');
    return eq == std::string::npos ? std::string() : item.substr(eq + 1);
}

std::string TStringList::Value(const std::string& name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStringList::SetValue(const std::string& name, const std::string& value)
{
    const int index = IndexOfName(name);
    // An empty value removes the entry. An existing entry is rewritten with the caller's spelling
    // of the name.
    if (value.empty()) {
        if (index >= 0)
            Delete(index);
    } else if (index >= 0) {
        items_[static_cast<size_t>(index)] = name + "=" + value;
    } else {
        Add(name + "=" + value);
    }
}

std::string TStringList::CommaText() const
{
    // A lone empty item is written as a pair of quotes, since empty text would read back as no
    // items.
    if (items_.size() == 1 && items_[0].empty())
        return "\"\"";
    std::string result;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0)
            result += kDelimiter;
        result += NeedsQuotes(items_[i]) ? Quoted(items_[i]) : items_[i];
    }
    return result;
}

void TStringList::SetCommaText(const std::string& text)
{
    items_.clear();
    size_t p = 0;
    const size_t n = text.size();
    auto at = [&](size_t i) { return i < n ? text[i] : '\0'; };
    while (IsBlank(at(p)))
        ++p;
    // Example: the text  a , "b ""c""",  gives a, b "c", and an empty item for the trailing comma.
    while (p < n) {
        std::string item;
        if (at(p) == kQuote) {
            // Quoted item: runs to the closing quote; a doubled quote stands for one.
            ++p;
            // An unclosed quote takes the rest of the text.
            while (p < n) {
                if (at(p) == kQuote) {
                    if (at(p + 1) != kQuote) {
                        ++p;
                        break;
                    }
                    ++p;
                }
                item += text[p++];
            }
        } else {
            const size_t start = p;
            // Unquoted items end at a blank or a comma, so a b without a comma still gives two
            // items.
            while (p < n && static_cast<unsigned char>(at(p)) > ' ' && at(p) != kDelimiter)
                ++p;
            item = text.substr(start, p - start);
        }
        items_.push_back(item);
        while (IsBlank(at(p)))
            ++p;
        if (at(p) == kDelimiter) {
            // A comma at the very end adds an empty item, since the loop will not run again.
            if (p + 1 >= n)
                items_.emplace_back();
            do
                ++p;
            while (IsBlank(at(p)));
        }
    }
}

std::string TStringList::Text() const
{
    std::string result;
    for (const std::string& item : items_) {
        result += item;
        // Every item, the last one included, ends with CR LF.
        result += "\r\n";
    }
    return result;
}

void TStringList::SetText(const std::string& text)
{
    items_.clear();
    size_t start = 0;
    const size_t n = text.size();
    while (start < n) {
        size_t end = start;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        items_.push_back(text.substr(start, end - start));
        // CR LF counts as one break, so a, CR LF, b gives two items, while a, LF, LF, b gives a,
        // an empty item, and b. A break at the very end adds no empty item.
        if (end < n && text[end] == '\r')
            ++end;
        if (end < n && text[end] == '\n')
            ++end;
        start = end;
    }
}

} // namespace rtl
