#pragma once

#include "rtl/PzComponent.h"
#include "rtl/StringList.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace gui {

class TPzAppControlItems;

// An application item: started with the game, offered every key press, told of item events,
// and carrying a script that runs on event kind 1.
class TPzAppControlItem {
public:
    virtual ~TPzAppControlItem() = default;
    rtl::TStringList Script;
    TPzAppControlItems* Container = nullptr; // not owned

    virtual void Start() {}
    virtual void KeyPress(uint16_t key, uint8_t shift, bool& handled, bool& redraw) {}
    virtual void ItemEvent(TPzAppControlItem* item, int kind, int a, int b) {}
};

// A non-visual container of application items (items not owned) with a script-execution event.
class TPzAppControlItems : public rtl::TPzComponent {
public:
    using TPzItemExecuteScriptEvent = std::function<void(TPzAppControlItem* sender, const rtl::TStringList& script)>;

    TPzItemExecuteScriptEvent OnExecuteScript;

    void Add(TPzAppControlItem* item);
    void Remove(TPzAppControlItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    // The item at index, or none out of range.
    TPzAppControlItem* GetItem(int index) const;

    // The container's one new virtual operation.
    virtual void ItemEvent(TPzAppControlItem* item, int kind, int a, int b);

    // Starts every item (at game start).
    void StartAll();
    // Offers a key to the items until one handles it; true when one asked for a redraw.
    bool KeyPress(uint16_t key, uint8_t shift);

    void SetUpdating(bool updating) { updating_ = updating; }

private:
    void Changed();

    std::vector<TPzAppControlItem*> items_;
    bool updating_ = false;
};

} // namespace gui
