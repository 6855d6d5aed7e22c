/*
 * Saves and loads graphs of published objects as XML through the QDom document held in the
 * Document member, which the recursive save and load steps share. SaveToStream makes a root
 * element for the object, and SaveObject fills it. An object with stream persistence is stored
 * whole as compressed base64 "Data"; otherwise each property that is not ignored becomes a child
 * element or attribute, followed by one child element per collection or persistent-list item.
 * LoadFromStream checks the nesting depth, parses the text, and walks the same shape with
 * LoadObject, creating list items and missing property objects by class name through TPzObject's
 * registry. Pictures, string lists and persistent objects are compressed, then base64-encoded.
 */
#include "services/PzProjectReflection.h"

#include "graphics/Bitmap32.h"
#include "graphics/BmpCodec.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzPersistentList.h"
#include "rtl/PzStreamFunc.h"
#include "services/PzFunc.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <algorithm>
#include <span>

namespace services {

namespace {

QString ToQ(const std::string& text)
{
    // Latin-1 maps each byte to one character, so 8-bit strings make a round trip with FromQ.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQ(const QString& text)
{
    return text.toLatin1().toStdString();
}

// An element's name without its namespace.
QString LocalName(const QDomElement& element)
{
    // "ns:Name" gives "Name", and a name without a colon is returned whole.
    const QString name = element.tagName();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

QString NameSpaceOf(const QDomElement& element)
{
    // "ns:Name" gives "ns", and a name without a colon gives an empty string.
    const QString name = element.tagName();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : name.left(colon);
}

QDomElement ChildNamed(const QDomElement& element, const std::string& name)
{
    // Only an exact tag match counts, so a child written as "ns:Name" is not found under "Name".
    return element.firstChildElement(ToQ(name));
}

// The child element of that name, with or without a namespace in front.
QDomElement ObjectChild(const QDomElement& element, const std::string& name)
{
    const QString wanted = ToQ(name);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.tagName() == wanted || LocalName(child) == wanted)
            return child;
    return {};
}

// Deeper documents are refused before they are parsed: the document tree takes time that
// grows with the square of the depth, and no object graph comes near this.
constexpr int kMaxDepth = 256;

// A compressed value (a picture, an animation) that inflates beyond this is refused as corrupt.
constexpr int64_t kMaxCompressedValue = int64_t(128) << 20;

bool WithinDepth(const QByteArray& text)
{
    // This is a separate streaming pass that only counts depth. When the text is malformed, the
    // reader stops with atEnd true and the function returns true, which leaves setContent to
    // report the error.
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The 257th nested start element fails the check.
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxDepth)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return true;
}

// A platform bitmap: its own BMP file image, then the trailing byte.
std::vector<uint8_t> ImageAsBmp(const QImage& image, uint8_t trailer)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is written in BMP format into the in-memory buffer.
    image.save(&buffer, "BMP");
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    // The extra byte matches the layout of the 32-bit bitmaps, whose last byte records the draw
    // mode; platform images always get 0.
    out.push_back(trailer);
    return out;
}

// The platform bitmap before the trailing byte, or a null image.
QImage BmpWithTrailer(const std::vector<uint8_t>& bytes)
{
    QImage image;
    if (!bytes.empty())
        image.loadFromData(bytes.data(), static_cast<int>(bytes.size() - 1), "BMP");
    return image;
}

// Bit i stands for member i, for at most 64 members: the bits 5 (binary 101) with members {a, b,
// c} give "[a,c]".
std::string SetText(int64_t bits, const std::vector<std::string>& members)
{
    std::string text = "[";
    for (size_t i = 0; i < members.size() && i < 64; ++i) {
        if (!(bits >> i & 1))
            continue;
        if (text.size() > 1)
            text += ",";
        text += members[i];
    }
    return text + "]";
}

int64_t SetFromText(const std::string& text, const std::vector<std::string>& members)
{
    // The text between the first '[' and the last ']' is used when both are present; otherwise the
    // whole text is used.
    std::string inner = text;
    const size_t open = inner.find('[');
    const size_t close = inner.rfind(']');
    if (open != std::string::npos && close != std::string::npos && close > open)
        inner = inner.substr(open + 1, close - open - 1);
    int64_t bits = 0;
    rtl::TStringList names;
    names.SetCommaText(inner);
    // Names are matched case-insensitively and unknown names are ignored, so "[A, c, x]" with
    // members {a, b, c} gives 5.
    for (const std::string& name : names.Items())
        for (size_t i = 0; i < members.size() && i < 64; ++i)
            if (rtl::SameText(members[i], name))
                bits |= int64_t(1) << i;
    return bits;
}

} // namespace

TPzProjectReflection::TPzProjectReflection()
{
    // No object's ReflectionName property is written as a value of its own; it names the object's
    // element instead.
    IgnoreList.Add("*.ReflectionName");
}

TPzProjectReflection::~TPzProjectReflection() = default;

std::string TPzProjectReflection::CompressToText(const std::vector<uint8_t>& bytes)
{
    rtl::TMemoryStream compressed;
    // The bytes are compressed first and the result is base64-encoded, so the value is plain XML
    // text.
    rtl::StreamFunc().CompressStream(rtl::TMemoryStream(bytes), compressed);
    return rtl::StreamFunc().EncodeBase64(compressed);
}

std::vector<uint8_t> TPzProjectReflection::DecompressText(const std::string& text)
{
    rtl::TMemoryStream compressed;
    rtl::StreamFunc().DecodeBase64(text, compressed);
    rtl::TMemoryStream plain;
    // Inflating beyond kMaxCompressedValue (128 MiB) is refused.
    rtl::StreamFunc().DecompressStream(compressed, plain, kMaxCompressedValue);
    return plain.TakeBytes();
}

void TPzProjectReflection::LoadFromStream(rtl::TStream& stream, IPzPublishedObject& object)
{
    // The whole stream is read from its start, whatever its current position was.
    stream.SetPosition(0);
    const int64_t size = stream.Size();
    QByteArray text(static_cast<qsizetype>(size), '\0');
    stream.ReadBuffer(text.data(), size);
    if (!WithinDepth(text))
        throw EXmlError("The XML text nests elements more than " + std::to_string(kMaxDepth) + " deep");
    QString error;
    int line = 0;
    int column = 0;
    // Namespace processing stays off: the prefixes name classes and are never declared.
    if (!Document.setContent(text, false, &error, &line, &column))
        throw EXmlError(error.toStdString() + " (line " + std::to_string(line) + ", column " +
                        std::to_string(column) + ")");
    // The root element's name is not compared with the object's class; its content loads into the
    // object given.
    LoadObject(object, Document.documentElement());
}

void TPzProjectReflection::SaveToStream(rtl::TStream& stream, IPzPublishedObject& object)
{
    // A fresh document each time, because NewChild and the writers create their nodes in this
    // member.
    Document = QDomDocument();
    Document.appendChild(Document.createProcessingInstruction(QStringLiteral("xml"),
                                                              QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    const std::string nameSpace = ReflectionNameSpace(object);
    const std::string name = ReflectionName(object);
    // The root element is "Namespace:Name", or only "Name" when the namespace is empty.
    QDomElement root = Document.createElement(ToQ(nameSpace.empty() ? name : nameSpace + ":" + name));
    Document.appendChild(root);
    SaveObject(object, root);
    // The document is written indented by two spaces.
    const QByteArray text = Document.toByteArray(2);
    stream.WriteBuffer(text.constData(), text.size());
}

QDomElement TPzProjectReflection::NewChild(QDomElement& parent, const std::string& name, const std::string& nameSpace)
{
    QDomElement child = Document.createElement(ToQ(nameSpace.empty() ? name : nameSpace + ":" + name));
    parent.appendChild(child);
    return child;
}

void TPzProjectReflection::WriteInteger(const std::string& name, int64_t value, QDomElement& element)
{
    // Integers are always child elements, even when AttributesForStrings is set.
    NewChild(element, name, {}).appendChild(Document.createTextNode(QString::number(value)));
}

void TPzProjectReflection::WriteString(const std::string& name, const std::string& value, QDomElement& element)
{
    // With AttributesForStrings set, strings become attributes of the element; otherwise they
    // become child elements holding text.
    if (AttributesForStrings)
        element.setAttribute(ToQ(name), ToQ(value));
    else
        NewChild(element, name, {}).appendChild(Document.createTextNode(ToQ(value)));
}

bool TPzProjectReflection::ReadInteger(const std::string& name, const QDomElement& element, int32_t& value) const
{
    // When the child is missing the result is false and value is left unchanged, so the property
    // keeps what it had.
    const QDomElement child = ChildNamed(element, name);
    if (child.isNull())
        return false;
    // Non-numeric text reads as 0 and still counts as found.
    value = TPzStandardFunc::TextToIntOrZero(FromQ(child.text()));
    return true;
}

bool TPzProjectReflection::ReadString(const std::string& name, const QDomElement& element, std::string& value) const
{
    const QDomElement child = ChildNamed(element, name);
    if (child.isNull())
        return false;
    value = FromQ(child.text());
    return true;
}

std::string TPzProjectReflection::ReflectionName(IPzPublishedObject& object) const
{
    // A published string property named ReflectionName overrides the class name as the element
    // name.
    for (const TPzPropertyInfo& info : object.PublishedProperties())
        if (info.name == "ReflectionName" && info.kind == TPzPropertyInfo::Kind::String)
            return info.getString();
    return object.ClassName();
}

std::string TPzProjectReflection::ReflectionNameSpace(IPzPublishedObject& object) const
{
    for (const TPzPropertyInfo& info : object.PublishedProperties())
        if (info.name == "ReflectionNameSpace" && info.kind == TPzPropertyInfo::Kind::String)
            return info.getString();
    // Without its own ReflectionNameSpace property, the object uses the reflection-wide Namespace.
    return Namespace;
}

std::string TPzProjectReflection::PropertyPrefix(IPzPublishedObject& object, const std::string& propertyName) const
{
    return object.PropertyNameSpace(propertyName);
}

bool TPzProjectReflection::Ignored(const std::string& propertyName) const
{
    // Only patterns of the form "*.Name" take part: "*.ReflectionName" matches a property of that
    // name on any object, case-insensitively, and any other pattern never matches.
    for (const std::string& pattern : IgnoreList.Items())
        if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 && rtl::SameText(pattern.substr(2), propertyName))
            return true;
    return false;
}

void TPzProjectReflection::SaveObject(IPzPublishedObject& object, QDomElement& element)
{
    // Such an object is written only as "Data"; its published properties and items are not
    // written.
    if (auto* persistent = dynamic_cast<IPzStreamPersistence*>(&object)) {
        rtl::TMemoryStream content;
        persistent->SaveToStream(content);
        WriteString("Data", CompressToText(content.Bytes()), element);
        return;
    }
    for (const TPzPropertyInfo& info : object.PublishedProperties())
        if (!Ignored(info.name))
            SaveProperty(object, info, element);

    // Each collection item's element is named after its class without a namespace; loading adds an
    // item for each child element.
    if (auto* collection = dynamic_cast<IPzCollection*>(&object)) {
        for (int i = 0; i < collection->Count(); ++i) {
            IPzPublishedObject& item = collection->Item(i);
            QDomElement child = NewChild(element, item.ClassName(), {});
            SaveObject(item, child);
        }
    }
    // Items that are not published objects are skipped. The load side creates each item from the
    // local name of its element, so that name needs to be a registered class.
    if (auto* list = dynamic_cast<rtl::TPzPersistentList*>(&object)) {
        for (int i = 0; i < list->Count(); ++i) {
            auto* item = dynamic_cast<IPzPublishedObject*>(list->Items(i));
            if (!item)
                continue;
            QDomElement child = NewChild(element, ReflectionName(*item), ReflectionNameSpace(*item));
            SaveObject(*item, child);
        }
    }
}

void TPzProjectReflection::SaveProperty(IPzPublishedObject& owner, const TPzPropertyInfo& info, QDomElement& element)
{
    // The owner may put a prefix on the property name, giving "Prefix:Name".
    const std::string prefix = PropertyPrefix(owner, info.name);
    const std::string name = prefix.empty() ? info.name : prefix + ":" + info.name;
    using Kind = TPzPropertyInfo::Kind;
    switch (info.kind) {
    case Kind::Integer:
        WriteInteger(name, info.getOrdinal(), element);
        return;
    case Kind::Enumeration: {
        const int64_t ordinal = info.getOrdinal();
        // An ordinal outside the list of value names writes nothing.
        if (ordinal >= 0 && ordinal < static_cast<int64_t>(info.valueNames.size()))
            WriteString(name, info.valueNames[static_cast<size_t>(ordinal)], element);
        return;
    }
    case Kind::String:
        WriteString(name, info.getString(), element);
        return;
    case Kind::Set:
        WriteString(name, SetText(info.getOrdinal(), info.valueNames), element);
        return;
    case Kind::Object:
        break;
    }

    const TPzObjectRef value = info.getObject();
    if (QImage* const* image = std::get_if<QImage*>(&value)) {
        if (*image && !(*image)->isNull())
            WriteString(name, CompressToText(ImageAsBmp(**image, 0)), element);
    } else if (graphics::TBitmap32* const* bitmap = std::get_if<graphics::TBitmap32*>(&value)) {
        if (*bitmap && !(*bitmap)->Empty()) {
            // 32 bits per pixel, so the alpha survives.
            std::vector<uint8_t> bytes = graphics::EncodeBMP(**bitmap, 32);
            // The trailing byte records whether the bitmap draws in Blend mode (1) or not (0).
            bytes.push_back((*bitmap)->DrawMode() == graphics::TDrawMode::Blend ? 1 : 0);
            WriteString(name, CompressToText(bytes), element);
        }
    } else if (rtl::TStringList* const* strings = std::get_if<rtl::TStringList*>(&value)) {
        if (*strings) {
            const std::string text = (*strings)->Text();
            // The list is stored as its CR LF separated text, compressed.
            WriteString(name, CompressToText({text.begin(), text.end()}), element);
        }
    } else if (rtl::TStream* const* stream = std::get_if<rtl::TStream*>(&value)) {
        if (*stream)
            WriteString(name, rtl::StreamFunc().EncodeBase64(**stream), element);
    } else if (IPzPublishedObject* const* object = std::get_if<IPzPublishedObject*>(&value)) {
        if (!*object)
            return;
        // An object with an empty ReflectionName writes its properties straight into the owner's
        // element. Otherwise it gets a child element named after the property, with the object's
        // own namespace.
        QDomElement target = ReflectionName(**object).empty()
                                 ? element
                                 : NewChild(element, name, ReflectionNameSpace(**object));
        bool proceed = true;
        // The owner's hook sees every object-valued property and may take over its saving.
        if (auto* hook = dynamic_cast<IPzReflectionSaveHook*>(&owner))
            hook->SaveProperty(**object, target, proceed);
        if (proceed)
            SaveObject(**object, target);
    }
}

void TPzProjectReflection::LoadObject(IPzPublishedObject& object, const QDomElement& element)
{
    // When "Data" is missing, text stays empty.
    if (auto* persistent = dynamic_cast<IPzStreamPersistence*>(&object)) {
        std::string text;
        ReadString("Data", element, text);
        rtl::TMemoryStream content(DecompressText(text));
        persistent->LoadFromStream(content);
        return;
    }
    // Object properties count as writable even without a setter, because an existing object is
    // filled in place.
    for (const TPzPropertyInfo& info : object.PublishedProperties())
        if (info.Writable())
            LoadProperty(info, element);

    if (auto* collection = dynamic_cast<IPzCollection*>(&object)) {
        // The collection is emptied first, then each child element is loaded into a newly added
        // item.
        collection->Clear();
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            LoadObject(collection->AddItem(), child);
    }
    if (auto* list = dynamic_cast<rtl::TPzPersistentList*>(&object)) {
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            // The namespace prefix is dropped: "ns:TFoo" creates a "TFoo".
            const std::string className = FromQ(LocalName(child));
            std::unique_ptr<IPzPublishedObject> created = TPzObject::CreateObject(className);
            auto* persistent = dynamic_cast<rtl::TPzPersistent*>(created.get());
            // An unregistered name, or a created object that is not persistent, is reported
            // through OnError when one is set, and skipped.
            if (!persistent) {
                if (OnError)
                    OnError("Cannot create object " + className);
                continue;
            }
            IPzPublishedObject& item = *created;
            // The item is added while the unique_ptr still owns it, so the object is freed if Add
            // throws; ownership is released only once the list holds the item.
            list->Add(persistent);
            created.release(); // the list owns its items
            // The item is loaded after it joins the list.
            LoadObject(item, child);
        }
    }
}

void TPzProjectReflection::LoadProperty(const TPzPropertyInfo& info, const QDomElement& element)
{
    using Kind = TPzPropertyInfo::Kind;
    std::string text;
    int32_t number = 0;
    switch (info.kind) {
    case Kind::Integer:
        if (info.setOrdinal && ReadInteger(info.name, element, number))
            info.setOrdinal(number);
        return;
    case Kind::Enumeration:
        // The text is matched against the value names case-insensitively; a name that is not
        // listed leaves the property unchanged.
        if (info.setOrdinal && ReadString(info.name, element, text))
            for (size_t i = 0; i < info.valueNames.size(); ++i)
                if (rtl::SameText(info.valueNames[i], text))
                    info.setOrdinal(static_cast<int64_t>(i));
        return;
    case Kind::String:
        if (info.setString && ReadString(info.name, element, text))
            info.setString(text);
        return;
    case Kind::Set:
        if (info.setOrdinal && ReadString(info.name, element, text))
            info.setOrdinal(SetFromText(text, info.valueNames));
        return;
    case Kind::Object: {
        // The property's element is found with or without a namespace prefix.
        const QDomElement child = ObjectChild(element, info.name);
        if (!child.isNull())
            LoadObjectValue(info, child);
        return;
    }
    }
}

void TPzProjectReflection::LoadObjectValue(const TPzPropertyInfo& info, const QDomElement& child)
{
    TPzObjectRef value = info.getObject();
    // When the property holds nothing or a null object, one is created from the class named by the
    // element's prefix and handed to the setter, and the getter is read again to reach it.
    if (std::holds_alternative<std::monostate>(value) ||
        (std::holds_alternative<IPzPublishedObject*>(value) && !std::get<IPzPublishedObject*>(value))) {
        std::unique_ptr<IPzPublishedObject> created = TPzObject::CreateObject(FromQ(NameSpaceOf(child)));
        // Without a registered class or a setter, the property's element is skipped.
        if (!created || !info.setObject)
            return;
        info.setObject(std::move(created));
        value = info.getObject();
    }
    const std::string text = FromQ(child.text());
    if (QImage* const* image = std::get_if<QImage*>(&value)) {
        if (*image)
            **image = BmpWithTrailer(DecompressText(text));
    } else if (graphics::TBitmap32* const* bitmap = std::get_if<graphics::TBitmap32*>(&value)) {
        if (*bitmap) {
            const std::vector<uint8_t> bytes = DecompressText(text);
            // When the value decompresses to nothing, the bitmap is left as it was.
            if (!bytes.empty()) {
                // Only the pixels change; the bitmap keeps its other settings.
                const graphics::TBitmap32 decoded = graphics::DecodeBMP(std::span(bytes.data(), bytes.size() - 1));
                (*bitmap)->SetSize(decoded.Width(), decoded.Height());
                // The decoded pixels are copied into the resized bitmap.
                std::copy(decoded.Bits(), decoded.Bits() + decoded.ByteCount() / 4, (*bitmap)->Bits());
                // A trailer of 0 leaves the draw mode the bitmap already had.
                if (bytes.back() == 1)
                    (*bitmap)->SetDrawMode(graphics::TDrawMode::Blend);
            }
        }
    } else if (rtl::TStringList* const* strings = std::get_if<rtl::TStringList*>(&value)) {
        if (*strings) {
            const std::vector<uint8_t> bytes = DecompressText(text);
            (*strings)->SetText({bytes.begin(), bytes.end()});
        }
    } else if (rtl::TStream* const* stream = std::get_if<rtl::TStream*>(&value)) {
        if (*stream)
            rtl::StreamFunc().DecodeBase64(text, **stream);
    } else if (IPzPublishedObject* const* object = std::get_if<IPzPublishedObject*>(&value)) {
        bool proceed = true;
        // On loading, the hook is asked of the property object itself, while on saving it is asked
        // of the owner.
        if (auto* hook = dynamic_cast<IPzReflectionLoadHook*>(*object))
            hook->LoadProperty(**object, child, proceed);
        if (proceed)
            LoadObject(**object, child);
    }
}

} // namespace services
