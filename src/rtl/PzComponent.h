#pragma once

#include <QVariant>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rtl {

// A component that announces property changes, brackets them in updates, and forgets the
// components its properties refer to when those go away.
class TPzComponent {
public:
    using TNotifyEvent = std::function<void(TPzComponent* sender)>;
    using TPzPropertyChangedEvent =
        std::function<void(TPzComponent* sender, const std::string& name, const QVariant& value)>;

    TPzComponent() = default;
    TPzComponent(const TPzComponent&) = delete;
    TPzComponent& operator=(const TPzComponent&) = delete;
    virtual ~TPzComponent();

    TNotifyEvent OnPropertiesChanged;
    TPzPropertyChangedEvent OnPropertyChanged;

    bool NotifyEnabled() const { return notifyEnabled_; }
    void SetNotifyEnabled(bool enabled) { notifyEnabled_ = enabled; }
    int UpdateCount() const { return updateCount_; }

    // Virtual operations, in slot order.
    virtual void PropertyChanged(const std::string& name, const QVariant& value);
    virtual void PropertiesChanged(TPzComponent* sender);
    virtual void LinkComponentProperty(TPzComponent* component, const std::string& propertyName);
    virtual void BeginUpdate();
    virtual void EndUpdate();

protected:
    // Sets the published object property of that (lower-case) name to none; descendants with
    // linked properties override it.
    virtual void ClearComponentProperty(const std::string& propertyName);
    // Called when a component this one refers to is destroyed.
    virtual void ComponentRemoved(TPzComponent* component);

private:
    void Observe(TPzComponent* target);

    bool notifyEnabled_ = true;
    int updateCount_ = 0;
    std::vector<std::pair<std::string, TPzComponent*>> linked_;
    std::vector<TPzComponent*> observers_;  // components that link to this one
    std::vector<TPzComponent*> observed_;   // components this one links to
};

} // namespace rtl
