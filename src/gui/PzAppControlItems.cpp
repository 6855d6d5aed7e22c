/*
 * Keeps an ordered list of application items it does not own, points each added item back at it
 * through Container, and hands starts, key presses and item events to the items in list order.
 * Adding or removing reports a property change unless SetUpdating(true) is in effect.
 */
#include "gui/PzAppControlItems.h"

#include <algorithm>

namespace gui {

void TPzAppControlItems::Add(TPzAppControlItem* item)
{
    // Null and already-listed items are ignored.
    if (!item || std::find(items_.begin(), items_.end(), item) != items_.end())
        return;
    item->Container = this;
    items_.push_back(item);
    Changed();
}

void TPzAppControlItems::Remove(TPzAppControlItem* item)
{
    const auto at = std::find(items_.begin(), items_.end(), item);
    if (at == items_.end())
        return;
    (*at)->Container = nullptr;
    items_.erase(at);
    Changed();
}

TPzAppControlItem* TPzAppControlItems::GetItem(int index) const
{
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)] : nullptr;
}

void TPzAppControlItems::ItemEvent(TPzAppControlItem* item, int kind, int a, int b)
{
    // Kind 1 with a non-empty script runs the script handler before the items see the event.
    if (kind == 1 && item && item->Script.Count() > 0 && OnExecuteScript)
        OnExecuteScript(item, item->Script);
    for (TPzAppControlItem* each : items_)
        each->ItemEvent(item, kind, a, b);
}

void TPzAppControlItems::StartAll()
{
    for (TPzAppControlItem* item : items_)
        item->Start();
}

bool TPzAppControlItems::KeyPress(uint16_t key, uint8_t shift)
{
    bool redraw = false;
    // Stops at the first item that handles the key; redraw collects the requests of every item
    // offered it.
    for (TPzAppControlItem* item : items_) {
        bool handled = false, wantsRedraw = false;
        item->KeyPress(key, shift, handled, wantsRedraw);
        redraw = redraw || wantsRedraw;
        if (handled)
            break;
    }
    return redraw;
}

void TPzAppControlItems::Changed()
{
    if (!updating_)
        PropertiesChanged(this);
}

} // namespace gui
