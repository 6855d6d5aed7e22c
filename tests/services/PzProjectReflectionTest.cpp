/*
 * Round-trips objects through the XML project reflection and checks the layout it writes, where
 * published properties become elements, or attributes on request, named after them. The sample
 * classes cover every property kind: integers, enums, sets, strings, string lists, bitmaps, raw
 * streams, nested objects, collections, owning persistent lists, objects stored through their own
 * stream form, and objects the loader creates by class name. Saving builds the reflection's
 * Document from the object's properties and loading reads it back, so tests inspect Document after
 * SaveText.
 */
#include "graphics/Bitmap32.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"
#include "services/PzObject.h"
#include "services/PzProjectReflection.h"

#include <gtest/gtest.h>

using namespace services;

namespace {

// A collection item and a persistent-list item.
class TSampleItem : public TPzObject {
public:
    int64_t value = 0;
    std::string ClassName() const override { return "TSampleItem"; }
    std::vector<TPzPropertyInfo> PublishedProperties() override
    {
        // The getter and setter lambdas capture this, so the property list is only valid while the
        // item lives.
        return {IntegerProperty("Value", [this] { return value; }, [this](int64_t v) { value = v; })};
    }
};

// Loading clears the collection and rebuilds it through AddItem, as the round-trip test shows by
// replacing a pre-added item.
class TSampleCollection : public TPzObject, public IPzCollection {
public:
    std::vector<std::unique_ptr<TSampleItem>> items;
    std::string ClassName() const override { return "TSampleCollection"; }
    int Count() const override { return static_cast<int>(items.size()); }
    IPzPublishedObject& Item(int index) override { return *items[static_cast<size_t>(index)]; }
    void Clear() override { items.clear(); }
    IPzPublishedObject& AddItem() override { return *items.emplace_back(std::make_unique<TSampleItem>()); }
};

// A persistent list that owns its items, as the program's lists do.
class TSampleList : public rtl::TPzPersistentList, public IPzPublishedObject {
public:
    ~TSampleList() override { Clear(); }
    std::string ClassName() const override { return "TSampleList"; }
    // Deletes every item before the base Clear drops the pointers; the destructor calls this so
    // the items do not leak.
    void Clear() override
    {
        for (int i = 0; i < Count(); ++i)
            delete Items(i);
        rtl::TPzPersistentList::Clear();
    }
};

// Stored whole through its own stream form.
class TBlobDocument : public TPzObject, public IPzStreamPersistence {
public:
    std::vector<uint8_t> bytes;
    std::string ClassName() const override { return "TBlobDocument"; }
    void SaveToStream(rtl::TStream& stream) const override
    {
        // Writes the raw bytes with no length, relying on LoadFromStream taking the whole stream.
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    void LoadFromStream(rtl::TStream& stream) override
    {
        // Reads the entire stream from offset 0 whatever its position, so the stream passed in
        // must hold this document alone.
        bytes.resize(static_cast<size_t>(stream.Size()));
        stream.SetPosition(0);
        stream.ReadBuffer(bytes.data(), stream.Size());
    }
};

class TInner : public TPzObject {
public:
    std::string label;
    // Published read-only; its value names the object's element, and an empty one makes its
    // properties go into the owner's element.
    std::string reflectionName = "Inner";
    std::string ClassName() const override { return "TInner"; }
    std::vector<TPzPropertyInfo> PublishedProperties() override
    {
        return {StringProperty("ReflectionName", [this] { return reflectionName; }),
                StringProperty("Label", [this] { return label; }, [this](const std::string& v) { label = v; })};
    }
};

class TSample : public TPzObject {
public:
    int64_t count = 0;
    // Published with a getter only: it is saved, but loading a value leaves it unchanged.
    int64_t readOnly = 5;
    int64_t style = 0;
    int64_t options = 0;
    std::string caption;
    rtl::TStringList lines;
    graphics::TBitmap32 picture;
    rtl::TMemoryStream blob;
    TInner inner;
    TSampleCollection items;
    TSampleList list;
    TBlobDocument document;
    // Published with a setter taking ownership, so the loader can create the object from the class
    // named by the element's namespace prefix.
    std::unique_ptr<IPzPublishedObject> created; // unset until loading makes one

    std::string ClassName() const override { return "TSample"; }
    std::vector<TPzPropertyInfo> PublishedProperties() override
    {
        // The getter-only ReflectionName gives the root element its tag, Sample.
        return {
            StringProperty("ReflectionName", [] { return std::string("Sample"); }),
            IntegerProperty("Count", [this] { return count; }, [this](int64_t v) { count = v; }),
            IntegerProperty("ReadOnly", [this] { return readOnly; }),
            EnumProperty("Style", {"psA", "psB", "psC"}, [this] { return style; }, [this](int64_t v) { style = v; }),
            SetProperty("Options", {"soOne", "soTwo", "soThree"}, [this] { return options; },
                        [this](int64_t v) { options = v; }),
            StringProperty("Caption", [this] { return caption; }, [this](const std::string& v) { caption = v; }),
            ObjectProperty("Lines", [this] { return TPzObjectRef(&lines); }),
            ObjectProperty("Picture", [this] { return TPzObjectRef(&picture); }),
            ObjectProperty("Blob", [this] { return TPzObjectRef(static_cast<rtl::TStream*>(&blob)); }),
            ObjectProperty("Inner", [this] { return TPzObjectRef(static_cast<IPzPublishedObject*>(&inner)); }),
            ObjectProperty("Items", [this] { return TPzObjectRef(static_cast<IPzPublishedObject*>(&items)); }),
            ObjectProperty("List", [this] { return TPzObjectRef(static_cast<IPzPublishedObject*>(&list)); }),
            ObjectProperty("Document", [this] { return TPzObjectRef(static_cast<IPzPublishedObject*>(&document)); }),
            ObjectProperty(
                "Created", [this] { return TPzObjectRef(created.get()); },
                [this](std::unique_ptr<IPzPublishedObject> object) { created = std::move(object); }),
        };
    }
};

// Runs at static initialization, before any test, so the loader can create TSampleItem by name for
// list entries and for Created.
const bool registered = [] {
    TPzObject::RegisterClass("TSampleItem", [] { return std::make_unique<TSampleItem>(); });
    return true;
}();

std::string SaveText(TSample& sample, TPzProjectReflection& reflection)
{
    rtl::TMemoryStream s;
    reflection.SaveToStream(s, sample);
    // The saved stream's bytes are the XML text.
    return {s.Bytes().begin(), s.Bytes().end()};
}

void LoadText(TSample& sample, const std::string& text, TPzProjectReflection& reflection)
{
    rtl::TMemoryStream s(text.data(), text.size());
    reflection.LoadFromStream(s, sample);
}

void Fill(TSample& s)
{
    s.count = -42;
    s.style = 2;
    // Bits 0 and 2 are set, written as [soOne,soThree].
    s.options = 0b101;
    // A non-ASCII byte and XML special characters check escaping on the way out and back.
    s.caption = "Caf\xE9 <&>";
    s.lines.Add("quit=Leave");
    s.lines.Add("b=2");
    s.picture.SetSize(3, 2);
    // A half-transparent colour, one opaque pixel and a non-default draw mode check that pixels
    // and mode all survive.
    s.picture.Clear(0x80FF0000u);
    s.picture.SetPixel(1, 1, 0xFF00FF00u);
    s.picture.SetDrawMode(graphics::TDrawMode::Blend);
    // Six bytes, including a NUL and other control bytes.
    s.blob.WriteBuffer("\0\1\2xyz", 6);
    s.inner.label = "in";
    for (int i = 1; i <= 3; ++i)
        static_cast<TSampleItem&>(s.items.AddItem()).value = i * 10;
    // Owned by the list from here on and deleted by its Clear.
    auto* item = new TSampleItem;
    item->value = 7;
    s.list.Add(item);
    s.document.bytes = {9, 8, 7};
}

} // namespace

TEST(PzProjectReflection, RoundTripOfEveryPropertyKind)
{
    TSample source;
    Fill(source);
    TPzProjectReflection writer;
    const std::string text = SaveText(source, writer);

    TSample target;
    target.items.AddItem(); // replaced by the three stored items
    TPzProjectReflection reader;
    LoadText(target, text, reader);
    EXPECT_EQ(target.count, -42);
    EXPECT_EQ(target.style, 2);
    EXPECT_EQ(target.options, 0b101);
    EXPECT_EQ(target.caption, source.caption);
    EXPECT_EQ(target.lines, source.lines);
    EXPECT_EQ(target.picture, source.picture);
    EXPECT_EQ(target.picture.DrawMode(), graphics::TDrawMode::Blend);
    // The blob's bytes, NUL included, come back exactly.
    EXPECT_EQ(target.blob.Bytes(), source.blob.Bytes());
    EXPECT_EQ(target.inner.label, "in");
    ASSERT_EQ(target.items.items.size(), 3u);
    EXPECT_EQ(target.items.items[2]->value, 30);
    ASSERT_EQ(target.list.Count(), 1);
    // The list item was created by class name, so it is a TSampleItem.
    EXPECT_EQ(dynamic_cast<TSampleItem*>(target.list.Items(0))->value, 7);
    EXPECT_EQ(target.document.bytes, source.document.bytes);
}

TEST(PzProjectReflection, DocumentLayout)
{
    TSample source;
    Fill(source);
    TPzProjectReflection writer;
    SaveText(source, writer);
    const QDomElement root = writer.Document.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("Sample"));
    // Ignored by the default pattern, though published.
    EXPECT_TRUE(root.firstChildElement(QStringLiteral("ReflectionName")).isNull());
    // Enums are written by name: 2 is the third name, psC.
    EXPECT_EQ(root.firstChildElement(QStringLiteral("Style")).text(), QStringLiteral("psC"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("Options")).text(), QStringLiteral("[soOne,soThree]"));
    // Getter-only properties are still written.
    EXPECT_EQ(root.firstChildElement(QStringLiteral("ReadOnly")).text(), QStringLiteral("5"));
    const QDomElement items = root.firstChildElement(QStringLiteral("Items"));
    EXPECT_EQ(items.elementsByTagName(QStringLiteral("TSampleItem")).size(), 3);
    EXPECT_EQ(root.firstChildElement(QStringLiteral("List")).firstChildElement().tagName(),
              QStringLiteral("TSampleItem"));
    // The stream-persisted document is written as a Data element inside its own element.
    EXPECT_FALSE(root.firstChildElement(QStringLiteral("Document")).firstChildElement(QStringLiteral("Data")).isNull());

    // An object without a reflection name is saved into its owner's element.
    source.inner.reflectionName.clear();
    TPzProjectReflection flat;
    SaveText(source, flat);
    const QDomElement flatRoot = flat.Document.documentElement();
    EXPECT_TRUE(flatRoot.firstChildElement(QStringLiteral("Inner")).isNull());
    EXPECT_EQ(flatRoot.firstChildElement(QStringLiteral("Label")).text(), QStringLiteral("in"));

    TPzProjectReflection ignoring;
    // The pattern *.Caption drops Caption from any object.
    ignoring.IgnoreList.Add("*.Caption");
    // Values are written as attributes of the object's element, as Style on the root shows.
    ignoring.AttributesForStrings = true;
    SaveText(source, ignoring);
    const QDomElement attrRoot = ignoring.Document.documentElement();
    EXPECT_FALSE(attrRoot.hasAttribute(QStringLiteral("Caption")));
    EXPECT_EQ(attrRoot.attribute(QStringLiteral("Style")), QStringLiteral("psC"));
}

TEST(PzProjectReflection, EmptyValues)
{
    TSample empty;
    TPzProjectReflection writer;
    SaveText(empty, writer);
    const QDomElement root = writer.Document.documentElement();
    // An empty bitmap writes nothing; an empty string list the compressed empty text.
    EXPECT_TRUE(root.firstChildElement(QStringLiteral("Picture")).isNull());
    const std::string lines = root.firstChildElement(QStringLiteral("Lines")).text().toStdString();
    EXPECT_EQ(lines, TPzProjectReflection::CompressToText({}));
    EXPECT_TRUE(TPzProjectReflection::DecompressText(lines).empty());
}

TEST(PzProjectReflection, MissingElementsKeepValuesAndBadIntegersReadAsZero)
{
    TSample target;
    target.count = 9;
    target.caption = "keep";
    target.style = 1;
    TPzProjectReflection reader;
    // Properties absent from the text keep their values, an unknown enum name leaves Style
    // unchanged, and ReadOnly cannot be set.
    LoadText(target, "<Sample><Style>nonsense</Style><ReadOnly>77</ReadOnly></Sample>", reader);
    EXPECT_EQ(target.count, 9);
    EXPECT_EQ(target.caption, "keep");
    EXPECT_EQ(target.style, 1);
    EXPECT_EQ(target.readOnly, 5);
    // 12abc is not a whole number and reads as 0; set names match without regard to case and may
    // be followed by spaces, so soTwo and soThree give 0b110.
    LoadText(target, "<Sample><Count>12abc</Count><Options>[SOTWO, soThree]</Options></Sample>", reader);
    EXPECT_EQ(target.count, 0);
    EXPECT_EQ(target.options, 0b110);

    // Unterminated XML raises EXmlError.
    EXPECT_THROW(LoadText(target, "<Sample><Count>", reader), EXmlError);

    // Nesting beyond any object graph is refused before the document is built.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    for (int i = 0; i < 300; ++i)
        deep += "</a>";
    EXPECT_THROW(LoadText(target, deep, reader), EXmlError);
}

TEST(PzProjectReflection, UnknownListClassesAreReportedAndSkipped)
{
    TSample target;
    std::vector<std::string> errors;
    TPzProjectReflection reader;
    // Errors go to OnError instead of stopping the load.
    reader.OnError = [&](const std::string& message) { errors.push_back(message); };
    LoadText(target,
             "<Sample><List><TNoSuchClass/><TSampleItem><Value>3</Value></TSampleItem></List>"
             "<x:Created/></Sample>",
             reader);
    // The unknown class is reported once and skipped, and the following TSampleItem still loads
    // with Value 3.
    EXPECT_EQ(errors, (std::vector<std::string>{"Cannot create object TNoSuchClass"}));
    ASSERT_EQ(target.list.Count(), 1);
    EXPECT_EQ(dynamic_cast<TSampleItem*>(target.list.Items(0))->value, 3);
    EXPECT_EQ(target.created, nullptr); // "x" names no class

    // The element's namespace names the class of an unset property.
    LoadText(target, "<Sample><TSampleItem:Created><Value>8</Value></TSampleItem:Created></Sample>", reader);
    ASSERT_NE(target.created, nullptr);
    // The loader created a TSampleItem, handed it to the setter and filled its Value.
    EXPECT_EQ(dynamic_cast<TSampleItem&>(*target.created).value, 8);
}

namespace {

// Implements the save hook that the writer calls for an object property of this object, here
// Inner.
class THooked : public TPzObject, public IPzReflectionSaveHook {
public:
    TInner inner;
    int asked = 0;
    std::string ClassName() const override { return "THooked"; }
    std::vector<TPzPropertyInfo> PublishedProperties() override
    {
        return {ObjectProperty("Inner", [this] { return TPzObjectRef(static_cast<IPzPublishedObject*>(&inner)); })};
    }
    // The hook receives the property's object and the element made for it.
    void SaveProperty(IPzPublishedObject& property, QDomElement& element, bool& proceed) override
    {
        ++asked;
        element.setAttribute(QStringLiteral("custom"), QStringLiteral("1"));
        // Setting proceed to false stops the writer from saving the property's own children,
        // leaving only the custom attribute.
        proceed = false;
    }
};

} // namespace

TEST(PzProjectReflection, SaveHookCanDeclineTheDefault)
{
    THooked hooked;
    // A label that must never appear, since the hook declines the default saving.
    hooked.inner.label = "never";
    TPzProjectReflection writer;
    rtl::TMemoryStream s;
    writer.SaveToStream(s, hooked);
    // Called once, for its one object property.
    EXPECT_EQ(hooked.asked, 1);
    const QDomElement inner = writer.Document.documentElement().firstChildElement(QStringLiteral("Inner"));
    EXPECT_EQ(inner.attribute(QStringLiteral("custom")), QStringLiteral("1"));
    EXPECT_TRUE(inner.firstChildElement(QStringLiteral("Label")).isNull());
}
