#pragma once

#include "rtl/Exceptions.h"

#include <string>

namespace package {

// The element at index, or the list error every list of the program raises.
template <class List>
auto& CheckedItem(List& list, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return list[static_cast<size_t>(index)];
}

} // namespace package
