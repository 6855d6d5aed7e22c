#pragma once

#include "package/MenuExRec.h"

#include <cstdint>

class QMenu;
class QToolBar;

namespace shell {

// The property of an item that runs a script: its command number.
inline constexpr char kCommandProperty[] = "jigsawCommand";

// Adds an item for every menu record of the kind (toolbar or popup menu), at every level:
// submenus for records with children, separators for "-", plain items otherwise. Clicking an
// item runs its script item unless its command is -1; top-level plain items become their
// script item's sender, so toggle commands can show their state with a check mark.
void BuildMenuItems(QMenu& target, uint8_t kind, package::TMenuTree& records);
void BuildMenuItems(QToolBar& target, uint8_t kind, package::TMenuTree& records);

} // namespace shell
