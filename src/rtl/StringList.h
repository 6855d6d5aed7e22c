#pragma once

#include <string>
#include <vector>

namespace rtl {

// An ordered list of 8-bit strings with name=value access and the comma-text convention:
// items separated by commas or blanks, double quotes around items that need them, with
// quotes inside doubled.
class TStringList {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> items) : items_(items) {}

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& operator[](int index) const;
    std::string& operator[](int index);
    const std::vector<std::string>& Items() const { return items_; }

    int Add(const std::string& item);
    void Delete(int index);
    void Clear() { items_.clear(); }

    // Index of the first "name=..." item whose name matches (case-insensitive), or -1.
    int IndexOfName(const std::string& name) const;
    std::string Name(int index) const;
    std::string ValueFromIndex(int index) const;
    // The value of the first item named name, or the empty string.
    std::string Value(const std::string& name) const;
    // Sets the first item named name; an empty value deletes the item.
    void SetValue(const std::string& name, const std::string& value);

    std::string CommaText() const;
    void SetCommaText(const std::string& text);

    // Lines separated by CR LF when written; CR, LF or CR LF when read.
    std::string Text() const;
    void SetText(const std::string& text);

    bool operator==(const TStringList&) const = default;

private:
    std::vector<std::string> items_;
};

// ASCII lower case of an 8-bit string.
std::string LowerCase(std::string text);
bool SameText(const std::string& a, const std::string& b);

} // namespace rtl
