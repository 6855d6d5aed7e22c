/*
 * Base game layer that keeps a ready flag, the game state and a name lookup of objects it does not
 * own. Initialize runs Setup and sets ready from whether Setup throws; Finalize clears the names
 * and then runs Teardown, which stops the game and clears ready.
 */
#include "gui/PzAppControlLayer.h"

#include "rtl/StringList.h"

#include <algorithm>

namespace gui {

void TPzAppControlLayerItem::Initialize()
{
    TPzGUIImage::Initialize();
    gameState_ = gsStopped;
    // A layer whose set-up fails is still made; it just is not ready.
    try {
        Setup();
        ready_ = true;
    } catch (const std::exception&) {
        ready_ = false;
    }
}

void TPzAppControlLayerItem::Finalize()
{
    TPzGUIImage::Finalize();
    namedObjects_.clear();
    Teardown();
}

void TPzAppControlLayerItem::DoResize()
{
    TPzGUIImage::DoResize();
    // The picture follows the control's size; negative sizes become zero.
    Picture().SetSize(std::max(Width(), 0), std::max(Height(), 0));
    Invalidate();
}

rtl::TPzPersistent* TPzAppControlLayerItem::NamedObject(const std::string& name) const
{
    // Names are compared lower-cased, by a linear search.
    const std::string key = rtl::LowerCase(name);
    for (const auto& [known, object] : namedObjects_)
        if (known == key)
            return object;
    return nullptr;
}

void TPzAppControlLayerItem::NotifyPropertyChanged(const std::string& propertyName, const QVariant& value)
{
    if (OnPropertyChanged)
        OnPropertyChanged(this, propertyName, value);
}

void TPzAppControlLayerItem::RegisterObject(rtl::TPzPersistent* object, const std::string& name)
{
    // A null object is ignored, and the first object registered under a name keeps it.
    if (object && !NamedObject(name))
        namedObjects_.emplace_back(rtl::LowerCase(name), object);
}

void TPzAppControlLayerItem::NewGame()
{
    // Any running game is stopped through the virtual StopGame before the state becomes running.
    StopGame();
    gameState_ = gsRunning;
}

void TPzAppControlLayerItem::Teardown()
{
    gameState_ = gsStopped;
    ready_ = false;
}

} // namespace gui
