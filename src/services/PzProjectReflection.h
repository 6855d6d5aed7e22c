#pragma once

#include "rtl/Exceptions.h"
#include "rtl/Stream.h"
#include "rtl/StringList.h"
#include "services/PzObject.h"

#include <QDomDocument>
#include <QDomElement>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace services {

// An XML text that does not parse; the message is the XML library's.
class EXmlError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Maps an object's published properties to an XML element tree and back: integers,
// enumerations, strings and sets as text; bitmaps and string lists as compressed Base64
// text; streams as Base64; other objects as nested elements; collection and persistent-list
// items as one child element each. An element's namespace is the part of its name before a
// colon, as in "TPzBGVClass:Splash2"; it names the class to create for an unset property.
class TPzProjectReflection {
public:
    TPzProjectReflection();
    virtual ~TPzProjectReflection();
    TPzProjectReflection(const TPzProjectReflection&) = delete;
    TPzProjectReflection& operator=(const TPzProjectReflection&) = delete;

    QDomDocument Document;
    // The namespace of nested elements of objects without one of their own.
    std::string Namespace;
    // Patterns "*.Property" exclude that property of every object from saving.
    rtl::TStringList IgnoreList;
    // When true, string-like values are written as attributes instead of child elements.
    bool AttributesForStrings = false;
    // Shows an error to the user (an unknown class in a persistent list); the program sets it
    // to its message box.
    std::function<void(const std::string& message)> OnError;

    // Parses the XML text of the stream and loads the object from the root element. Raises
    // EXmlError when the text does not parse.
    void LoadFromStream(rtl::TStream& stream, IPzPublishedObject& object);
    // Saves the object into a new document whose root is named by its reflection name, and
    // writes the document's text to the stream.
    void SaveToStream(rtl::TStream& stream, IPzPublishedObject& object);

    // Virtual operations, in slot order.
    virtual void WriteInteger(const std::string& name, int64_t value, QDomElement& element);
    virtual void WriteString(const std::string& name, const std::string& value, QDomElement& element);
    virtual void SaveObject(IPzPublishedObject& object, QDomElement& element);
    virtual void LoadObject(IPzPublishedObject& object, const QDomElement& element);

    // Both look only at child elements; a malformed integer reads as 0.
    bool ReadInteger(const std::string& name, const QDomElement& element, int32_t& value) const;
    bool ReadString(const std::string& name, const QDomElement& element, std::string& value) const;

    std::string ReflectionName(IPzPublishedObject& object) const;
    std::string ReflectionNameSpace(IPzPublishedObject& object) const;
    std::string PropertyPrefix(IPzPublishedObject& object, const std::string& propertyName) const;

    // Compressed text: zlib at the default level, then Base64.
    static std::string CompressToText(const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> DecompressText(const std::string& text);

private:
    bool Ignored(const std::string& propertyName) const;
    void SaveProperty(IPzPublishedObject& owner, const TPzPropertyInfo& info, QDomElement& element);
    void LoadProperty(const TPzPropertyInfo& info, const QDomElement& element);
    void LoadObjectValue(const TPzPropertyInfo& info, const QDomElement& child);
    QDomElement NewChild(QDomElement& parent, const std::string& name, const std::string& nameSpace);
};

} // namespace services
