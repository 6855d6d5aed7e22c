/*
 * Keeps the process-wide registry that maps class names to factories, so that the reflection can
 * create objects by the name found in a document. It also holds the builders that fill a
 * TPzPropertyInfo for each property kind. Registration and creation share one mutex-guarded map,
 * and TPzObject registers itself during static initialization.
 */
#include "services/PzObject.h"

#include <map>
#include <mutex>

namespace services {

namespace {

// The registry's map of class name to factory, with the mutex that guards it.
struct ClassRegistry {
    std::mutex lock;
    std::map<std::string, TPzObject::Factory> factories;
};

ClassRegistry& Registry()
{
    // A function-local static is built on first use, so registrations made from static
    // initializers in other files find it constructed, whatever order those files initialize in.
    static ClassRegistry registry;
    return registry;
}

// The common builder for the kinds that go through the integer getter and setter pair: integers,
// enumerations and sets.
TPzPropertyInfo Ordinal(std::string name, TPzPropertyInfo::Kind kind, std::vector<std::string> names,
                        std::function<int64_t()> get, std::function<void(int64_t)> set)
{
    TPzPropertyInfo info;
    info.name = std::move(name);
    info.kind = kind;
    info.valueNames = std::move(names);
    info.getOrdinal = std::move(get);
    info.setOrdinal = std::move(set);
    return info;
}

// TPzObject itself can be created by name, as every registered class.
const bool registered = [] {
    // This runs during static initialization; the flag only exists so the lambda gets called.
    TPzObject::RegisterClass("TPzObject", [] { return std::make_unique<TPzObject>(); });
    return true;
}();

} // namespace

TPzPropertyInfo IntegerProperty(std::string name, std::function<int64_t()> get, std::function<void(int64_t)> set)
{
    return Ordinal(std::move(name), TPzPropertyInfo::Kind::Integer, {}, std::move(get), std::move(set));
}

TPzPropertyInfo EnumProperty(std::string name, std::vector<std::string> values, std::function<int64_t()> get,
                             std::function<void(int64_t)> set)
{
    return Ordinal(std::move(name), TPzPropertyInfo::Kind::Enumeration, std::move(values), std::move(get),
                   std::move(set));
}

TPzPropertyInfo SetProperty(std::string name, std::vector<std::string> members, std::function<int64_t()> get,
                            std::function<void(int64_t)> set)
{
    return Ordinal(std::move(name), TPzPropertyInfo::Kind::Set, std::move(members), std::move(get), std::move(set));
}

TPzPropertyInfo StringProperty(std::string name, std::function<std::string()> get,
                               std::function<void(const std::string&)> set)
{
    TPzPropertyInfo info;
    info.name = std::move(name);
    info.kind = TPzPropertyInfo::Kind::String;
    info.getString = std::move(get);
    info.setString = std::move(set);
    return info;
}

TPzPropertyInfo ObjectProperty(std::string name, std::function<TPzObjectRef()> get,
                               std::function<void(std::unique_ptr<IPzPublishedObject>)> set)
{
    TPzPropertyInfo info;
    info.name = std::move(name);
    info.kind = TPzPropertyInfo::Kind::Object;
    info.getObject = std::move(get);
    info.setObject = std::move(set);
    return info;
}

void TPzObject::RegisterClass(const std::string& className, Factory factory)
{
    ClassRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    // Registering a name a second time replaces the earlier factory.
    registry.factories[className] = std::move(factory);
}

std::unique_ptr<IPzPublishedObject> TPzObject::CreateObject(const std::string& className)
{
    ClassRegistry& registry = Registry();
    Factory factory;
    {
        std::lock_guard guard(registry.lock);
        const auto at = registry.factories.find(className);
        if (at == registry.factories.end())
            return nullptr;
        // The factory is copied out under the lock and called after the lock is released. A
        // factory that itself registers or creates classes therefore does not lock the
        // non-recursive mutex twice.
        factory = at->second;
    }
    return factory();
}

} // namespace services
