#pragma once

#include "rtl/PzPersistentList.h"
#include "rtl/Stream.h"
#include "rtl/StringList.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class QDomElement;

namespace graphics {
class TBitmap32;
}

namespace services {

class IPzPublishedObject;

// What an object-valued published property holds: a platform bitmap, a 32-bit bitmap, a
// string list, a stream, or an object with published properties of its own (none when unset).
using TPzObjectRef = std::variant<std::monostate, QImage*, graphics::TBitmap32*, rtl::TStringList*, rtl::TStream*,
                                  IPzPublishedObject*>;

// One published property: its kind, its value names (enumerations and sets), and accessors.
// Integers, enumerations (ordinal) and sets (bit i = member i) go through the ordinal pair;
// a property without a setter is read only.
struct TPzPropertyInfo {
    enum class Kind { Integer, Enumeration, String, Set, Object };

    std::string name;
    Kind kind = Kind::Integer;
    std::vector<std::string> valueNames;
    std::function<int64_t()> getOrdinal;
    std::function<void(int64_t)> setOrdinal;
    std::function<std::string()> getString;
    std::function<void(const std::string&)> setString;
    std::function<TPzObjectRef()> getObject;
    // Takes an object the reflection created for a property that held none.
    std::function<void(std::unique_ptr<IPzPublishedObject>)> setObject;

    bool Writable() const { return setOrdinal || setString || kind == Kind::Object; }
};

TPzPropertyInfo IntegerProperty(std::string name, std::function<int64_t()> get, std::function<void(int64_t)> set = {});
TPzPropertyInfo EnumProperty(std::string name, std::vector<std::string> values, std::function<int64_t()> get,
                             std::function<void(int64_t)> set = {});
TPzPropertyInfo SetProperty(std::string name, std::vector<std::string> members, std::function<int64_t()> get,
                            std::function<void(int64_t)> set = {});
TPzPropertyInfo StringProperty(std::string name, std::function<std::string()> get,
                               std::function<void(const std::string&)> set = {});
TPzPropertyInfo ObjectProperty(std::string name, std::function<TPzObjectRef()> get,
                               std::function<void(std::unique_ptr<IPzPublishedObject>)> set = {});

// An object whose published properties the reflection can save and load. The table lists
// the properties in declaration order, ancestors first.
class IPzPublishedObject {
public:
    virtual ~IPzPublishedObject() = default;
    virtual std::string ClassName() const = 0;
    virtual std::vector<TPzPropertyInfo> PublishedProperties() { return {}; }
    // The answer of a published "PropertyNameSpace" method; empty when the class has none.
    virtual std::string PropertyNameSpace(const std::string& propertyName) const { return {}; }
};

// Stream persistence ({B030DDF3-2869-4700-B8B9-34615C1E66A5}): such an object is stored whole.
class IPzStreamPersistence {
public:
    virtual ~IPzStreamPersistence() = default;
    virtual void SaveToStream(rtl::TStream& stream) const = 0;
    virtual void LoadFromStream(rtl::TStream& stream) = 0;
};

// The owner's save hook ({D030DDF3-2869-4700-B8B9-34615C1E66A6}), asked for every
// object-valued property; clearing proceed skips the default saving of that object.
class IPzReflectionSaveHook {
public:
    virtual ~IPzReflectionSaveHook() = default;
    virtual void SaveProperty(IPzPublishedObject& property, QDomElement& element, bool& proceed) = 0;
};

// The load hook of a property object itself ({C030DDF3-2869-4700-B8B9-34615C1E66A6}).
class IPzReflectionLoadHook {
public:
    virtual ~IPzReflectionLoadHook() = default;
    virtual void LoadProperty(IPzPublishedObject& object, const QDomElement& element, bool& proceed) = 0;
};

// A collection: one child element per item, named after the item's class.
class IPzCollection {
public:
    virtual ~IPzCollection() = default;
    virtual int Count() const = 0;
    virtual IPzPublishedObject& Item(int index) = 0;
    virtual void Clear() = 0;
    virtual IPzPublishedObject& AddItem() = 0;
};

// Base of the objects the reflection may create by class name: a descendant registers a
// factory under its class name with RegisterClass, and CreateObject makes one by that name.
// Persistent lists (rtl::TPzPersistentList) hold such objects; as every list of the program,
// they own them.
class TPzObject : public rtl::TPzPersistent, public IPzPublishedObject {
public:
    std::string ClassName() const override { return "TPzObject"; }

    using Factory = std::function<std::unique_ptr<IPzPublishedObject>()>;
    static void RegisterClass(const std::string& className, Factory factory);
    // None when no class of that name is registered.
    static std::unique_ptr<IPzPublishedObject> CreateObject(const std::string& className);
};

} // namespace services
