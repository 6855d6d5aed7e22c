#pragma once

#include "package/ScriptItem.h"
#include "rtl/Stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace package {

struct TMenuExRec;
// The project's top-level menu items; every item owns its children.
using TMenuTree = std::vector<std::unique_ptr<TMenuExRec>>;

// One node of the menu tree from which the main window builds its toolbar and popup menu.
struct TMenuExRec {
    static constexpr uint8_t kToolbar = 0;
    static constexpr uint8_t kPopupMenu = 1;
    // Real menus are a few levels deep; a hostile stream must not recurse the stack away.
    static constexpr int kMaxDepth = 64;

    uint32_t id = 0;       // unique in the tree; 0 until the project gives one
    uint32_t parentId = 0; // 0 at top level
    uint8_t placement = kToolbar;
    std::string name;      // shown when the caption is empty
    std::string caption;   // "-" makes a separator
    uint8_t visible = 1;
    TScriptItem script;    // its ID is the command; -1 does nothing
    int32_t reserved = 0;
    TMenuTree children;

    // A menu or toolbar text longer than this is cut, with "..." added: a package's caption of
    // megabytes made the toolbar wider than any window and its painting fail.
    static constexpr size_t kMaxDisplayText = 100;

    // The text a menu shows: the caption, or the name when the caption is empty; at most
    // kMaxDisplayText bytes, never cut inside a UTF-8 character.
    std::string DisplayText() const;
};

// The first item with that ID anywhere in the tree, or none.
TMenuExRec* FindMenu(const TMenuTree& tree, uint32_t id);
// Visits every item, parents before their children.
void ForEachMenu(const TMenuTree& tree, const std::function<void(TMenuExRec&)>& visit);
// Removes the item with that ID (and its children) from wherever it is; false when absent.
bool RemoveMenu(TMenuTree& tree, uint32_t id);

// The stored menu tree: u32 count, then per item its fields, its script item stream and its
// children as a tree.
void WriteMenuTree(rtl::TStream& stream, const TMenuTree& tree);
TMenuTree ReadMenuTree(rtl::TStream& stream);
// The older form without the script block: the command ID becomes the script item's ID.
TMenuTree ReadOldMenuTree(rtl::TStream& stream);

} // namespace package
