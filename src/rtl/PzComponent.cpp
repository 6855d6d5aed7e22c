/*
 * Keeps two-way link lists so that whichever component dies can unhook itself from the other.
 * LinkComponentProperty records a lowercase property name with its target and observes that
 * target. When the target is destroyed, its destructor calls ComponentRemoved on each observer,
 * which clears the named properties and drops the pairs. BeginUpdate and EndUpdate nest a counter
 * that silences single-property events and fires one PropertiesChanged at the end.
 */
#include "rtl/PzComponent.h"

#include "rtl/StringList.h"

#include <algorithm>

namespace rtl {

namespace {

template <typename T>
void EraseValue(std::vector<T>& list, const T& value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

TPzComponent::~TPzComponent()
{
    for (TPzComponent* target : observed_)
        EraseValue(target->observers_, this);
    // Tell every component that links to this one; they drop the reference.
    const std::vector<TPzComponent*> observers = std::move(observers_);
    for (TPzComponent* observer : observers) {
        // Each observer forgets this object before its ComponentRemoved runs, so the callback
        // already sees the link gone.
        EraseValue(observer->observed_, this);
        observer->ComponentRemoved(this);
    }
}

void TPzComponent::PropertyChanged(const std::string& name, const QVariant& value)
{
    if (updateCount_ == 0 && OnPropertyChanged)
        OnPropertyChanged(this, name, value);
}

void TPzComponent::PropertiesChanged(TPzComponent* sender)
{
    if (OnPropertiesChanged)
        OnPropertiesChanged(sender);
}

void TPzComponent::LinkComponentProperty(TPzComponent* component, const std::string& propertyName)
{
    if (!component)
        return;
    // Names are stored lowercase. A second link under a name already present is ignored, and the
    // first target stays.
    const std::string name = LowerCase(propertyName);
    const bool known = std::any_of(linked_.begin(), linked_.end(),
                                   [&](const auto& pair) { return pair.first == name; });
    if (known)
        return;
    linked_.emplace_back(name, component);
    Observe(component);
}

void TPzComponent::BeginUpdate()
{
    ++updateCount_;
}

void TPzComponent::EndUpdate()
{
    --updateCount_;
    // Only the outermost EndUpdate notifies, so Begin, Begin, End, End fires once. An unmatched
    // End also fires and resets the counter to 0.
    if (notifyEnabled_ && updateCount_ <= 0) {
        updateCount_ = 0;
        PropertiesChanged(this);
    }
}

void TPzComponent::ClearComponentProperty(const std::string&) {}

void TPzComponent::ComponentRemoved(TPzComponent* component)
{
    for (const auto& [name, linked] : linked_)
        if (linked == component)
            ClearComponentProperty(name);
    linked_.erase(std::remove_if(linked_.begin(), linked_.end(),
                                 [&](const auto& pair) { return pair.second == component; }),
                  linked_.end());
}

void TPzComponent::Observe(TPzComponent* target)
{
    if (std::find(observed_.begin(), observed_.end(), target) != observed_.end())
        return;
    observed_.push_back(target);
    target->observers_.push_back(this);
}

} // namespace rtl
