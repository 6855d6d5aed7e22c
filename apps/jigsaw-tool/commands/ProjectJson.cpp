/*
 * Translates between a project and JSON both ways: ProjectToJson describes a loaded project for
 * inspect, giving sizes instead of contents for pictures, sounds and other binary data, and
 * LoadManifest fills a project from a pack manifest. Manifest reading goes through Node, which
 * pairs each JSON value with its path, such as manifest.pictures[2].file, and with the manifest's
 * folder, so each error names its entry and each file name resolves against that folder.
 * LoadManifest overlays the project: a missing scalar keeps its current value, most lists add to
 * what the project holds, and menus replace the defaults only when given. Script parameters use
 * one JSON shape in both directions, and text crosses as Latin-1.
 */
#include "ProjectJson.h"
#include "ToolSupport.h"

#include "engine/PzPieceTemplate.h"
#include "graphics/Bitmap32.h"
#include "graphics/JpegCodec.h"
#include "rtl/MemoryStream.h"
#include "rtl/PzStreamFunc.h"


#include <cstring>
#include <unordered_set>

using namespace package;
using namespace Qt::Literals::StringLiterals;

namespace projectjson {

namespace {

QString Q(const std::string& text)
{
    // Each byte becomes the character with the same code, so any std::string converts.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string S(const QString& text)
{
    // Characters Latin-1 cannot hold come out as '?'.
    return text.toLatin1().toStdString();
}

// Ids go out as doubles, JSON's number type, which holds every 32-bit value exactly.
QJsonArray Ids(const std::vector<uint32_t>& ids)
{
    QJsonArray out;
    for (uint32_t id : ids)
        out.append(static_cast<double>(id));
    return out;
}

QJsonObject Area(const TPlayArea& a)
{
    return {{u"left"_s, a.left}, {u"top"_s, a.top}, {u"width"_s, a.width}, {u"height"_s, a.height}};
}

const char* const kFormatNames[] = {"unknown", "wav", "midi", "wma", "mp3"};

QString FormatName(TPzSoundFormat format)
{
    const auto code = static_cast<size_t>(format);
    // A code past the end of the table is shown as its number, so 7 becomes "7".
    return code < std::size(kFormatNames) ? QString::fromLatin1(kFormatNames[code]) : QString::number(code);
}

QJsonObject ScriptToJson(const TScriptItem& script)
{
    // The same command and params shape that ScriptFromJson reads back.
    return {{u"command"_s, script.ID()}, {u"params"_s, ParamsToJson(script.Parameter())}};
}

QJsonArray MenusToJson(const TMenuTree& tree)
{
    QJsonArray out;
    for (const auto& item : tree)
        out.append(QJsonObject{{u"id"_s, static_cast<double>(item->id)},
                               {u"parentId"_s, static_cast<double>(item->parentId)},
                               {u"placement"_s, item->placement},
                               {u"name"_s, Q(item->name)},
                               {u"caption"_s, Q(item->caption)},
                               {u"visible"_s, item->visible != 0},
                               {u"command"_s, item->script.ID()},
                               {u"params"_s, ParamsToJson(item->script.Parameter())},
                               {u"children"_s, MenusToJson(item->children)}});
    return out;
}

// The size classes and the template count of the project's template set.
QJsonValue TemplatesToJson(const TBytes& block)
{
    QJsonObject out{{u"blockSize"_s, static_cast<double>(block.size())}};
    engine::TTemplateSet set;
    if (!block.empty()) {
        try {
            rtl::TMemoryStream stream(block);
            // A damaged block is reported under error instead of failing the whole report; set
            // then keeps its constructed value, as it does for an empty block.
            set = engine::ReadTemplateSet(stream);
        } catch (const rtl::Exception& e) {
            out[u"error"_s] = QString::fromStdString(e.message());
        }
    }
    QJsonArray classes;
    for (const engine::TSizeClass& c : set.SizeClasses)
        classes.append(QJsonArray{c.Width, c.Height});
    out[u"sizeClasses"_s] = classes;
    out[u"count"_s] = static_cast<int>(set.Templates.size());
    return out;
}

// Reads a manifest value with the path of the entry for error messages.
class Node {
public:
    // base is held by reference, so the QDir given to the first Node must outlive every Node
    // derived from it.
    Node(QJsonValue value, std::string path, const QDir& base) : value_(std::move(value)), path_(std::move(path)), base_(base) {}

    // A value that is not an object has no keys, so Has is false for arrays, numbers and missing
    // entries alike.
    bool Has(const char* key) const { return value_.isObject() && value_.toObject().contains(QLatin1String(key)); }
    // The path grows by key or index, as in manifest.skins[1].playArea; At on a non-object gives
    // an undefined value instead of failing.
    Node At(const char* key) const { return {value_.toObject().value(QLatin1String(key)), path_ + "." + key, base_}; }
    Node Item(qsizetype i) const { return {value_.toArray().at(i), path_ + "[" + std::to_string(i) + "]", base_}; }
    qsizetype Size() const
    {
        // A missing or null list counts as empty, so optional lists need no Has check; any other
        // value that is not an array fails.
        if (value_.isUndefined() || value_.isNull())
            return 0;
        if (!value_.isArray())
            Fail("a list is needed");
        return value_.toArray().size();
    }
    const QJsonValue& Value() const { return value_; }

    int64_t Int(const char* key, int64_t fallback = 0) const
    {
        if (!Has(key))
            return fallback;
        const QJsonValue v = value_.toObject().value(QLatin1String(key));
        // true and false read as 1 and 0.
        if (v.isBool())
            return v.toBool() ? 1 : 0;
        // A key that is present but null is not a number and fails here, unlike a missing key.
        if (!v.isDouble())
            At(key).Fail("a number is needed");
        // Fractions are cut toward zero, so 2.9 reads as 2.
        return static_cast<int64_t>(v.toDouble());
    }
    std::string Str(const char* key, const std::string& fallback = {}) const
    {
        if (!Has(key))
            return fallback;
        const QJsonValue v = value_.toObject().value(QLatin1String(key));
        // Numbers are not turned into text; they fail.
        if (!v.isString())
            At(key).Fail("a text is needed");
        return S(v.toString());
    }
    // The bytes of the file named by the key; none when the key is absent.
    TBytes File(const char* key) const { return Has(key) ? At(key).FileContent() : TBytes(); }
    // The bytes of the file this value names.
    TBytes FileContent() const
    {
        if (!value_.isString())
            Fail("a file name is needed");
        // Relative names resolve against the manifest's folder, while absolute names stay as they
        // are.
        const std::string path = base_.filePath(value_.toString()).toStdString();
        try {
            rtl::TMemoryStream file;
            file.LoadFromFile(path);
            return file.TakeBytes();
        } catch (const rtl::Exception& e) {
            // A read error becomes a manifest error naming both the entry and the resolved path.
            Fail("cannot read " + path + ": " + e.message());
        }
    }
    // Each manifest error starts with the entry's path, as in "manifest.sounds[0]: a sound needs
    // an id".
    [[noreturn]] void Fail(const std::string& what) const { throw ManifestError(path_ + ": " + what); }

private:
    QJsonValue value_;
    std::string path_;
    const QDir& base_;
};

uint8_t Byte(const Node& n, const char* key, int64_t fallback)
{
    // Only the low eight bits are kept: 300 becomes 44.
    return static_cast<uint8_t>(n.Int(key, fallback));
}

int32_t Int32(const Node& n, const char* key, int64_t fallback = 0)
{
    // Narrowed to 32 bits.
    return static_cast<int32_t>(n.Int(key, fallback));
}

TPlayArea AreaFrom(const Node& n)
{
    // Missing sides read as 0.
    return {Int32(n, "left"), Int32(n, "top"), Int32(n, "width"), Int32(n, "height")};
}

void ScriptFromJson(const Node& n, TScriptItem& script)
{
    // A missing command reads as -1, and the old parameters are cleared so the manifest's list
    // replaces them.
    script.SetID(Int32(n, "command", -1));
    script.Parameter().Clear();
    ParamsFromJson(n.At("params").Value(), script.Parameter());
}

void ActionFromJson(const Node& list, TActionItem& action)
{
    // Each list entry adds one script after those the action already holds.
    for (qsizetype i = 0; i < list.Size(); ++i)
        ScriptFromJson(list.Item(i), action.AddScript());
}

graphics::TBitmap32 Picture(const Node& n, const TBytes& bytes)
{
    try {
        // A decoding failure becomes a manifest error at this entry's path.
        return DecodePicture(bytes);
    } catch (const rtl::Exception& e) {
        n.Fail("not a picture: " + e.message());
    }
}

// Picture files must be JPEG; other pictures are converted.
TBytes AsJpeg(const Node& n, TBytes bytes)
{
    // JPEG bytes are kept as given; any other picture is decoded and encoded anew as JPEG.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return bytes;
    return graphics::EncodeJPEG(Picture(n, bytes));
}

// A skin-button image: raw 32-bit pixels of the picture.
TBytes RawPixels(const Node& n, const TBytes& file, int32_t& width, int32_t& height)
{
    // width and height are set from the decoded picture for the caller.
    const graphics::TBitmap32 bitmap = Picture(n, file);
    width = bitmap.Width();
    height = bitmap.Height();
    TBytes raw(bitmap.ByteCount());
    // Copies ByteCount bytes straight from the bitmap's pixel memory.
    std::memcpy(raw.data(), bitmap.Bits(), raw.size());
    return raw;
}

TPzSoundFormat FormatFrom(const Node& n)
{
    if (!n.Has("format"))
        return TPzSoundFormat::pzsfUnknown;
    const QJsonValue v = n.At("format").Value();
    // A number is taken as the format code as it stands.
    if (v.isDouble())
        return static_cast<TPzSoundFormat>(v.toInt());
    // Names are matched against the same table FormatName uses, so "unknown" also matches, as code
    // 0.
    for (size_t i = 0; i < std::size(kFormatNames); ++i)
        if (v.toString() == QLatin1String(kFormatNames[i]))
            return static_cast<TPzSoundFormat>(i);
    n.At("format").Fail("one of wav, midi, wma, mp3 is needed");
}

// taken holds the IDs given so far, so a new one is drawn without walking the tree.
void MenusFromJson(const Node& list, TMenuTree& tree, uint32_t parentId, TJigsawProject2& project,
                   std::unordered_set<uint32_t>& taken)
{
    for (qsizetype i = 0; i < list.Size(); ++i) {
        const Node n = list.Item(i);
        auto item = std::make_unique<TMenuExRec>();
        // An id of 0, or a missing id, draws a fresh one from NewMenuID with the set so far; an
        // explicit id is added to taken instead.
        item->id = static_cast<uint32_t>(n.Int("id", 0));
        if (item->id == 0)
            item->id = project.NewMenuID(taken);
        else
            taken.insert(item->id);
        // Top-level items get parent 0, the value LoadManifest passes to the first call.
        item->parentId = parentId;
        item->placement = Byte(n, "placement", TMenuExRec::kToolbar);
        item->name = n.Str("name");
        // A missing caption repeats the name.
        item->caption = n.Str("caption", item->name);
        item->visible = Byte(n, "visible", 1);
        ScriptFromJson(n, item->script);
        item->reserved = Int32(n, "reserved");
        // The id is copied before item is moved into the tree; children are then read into the
        // stored item's own list, with this id as their parent.
        const uint32_t id = item->id;
        tree.push_back(std::move(item));
        MenusFromJson(n.At("children"), tree.back()->children, id, project, taken);
    }
}

} // namespace

QJsonArray ParamsToJson(const TScriptParameter& params)
{
    QJsonArray out;
    for (int i = 0; i < params.Count(); ++i) {
        const TScriptParam& p = params.Items(i);
        // Integers and texts go out as plain JSON values, and any other kind as an object with the
        // kind and base64 data, which ParamsFromJson reads back.
        if (p.kind == TScriptParam::kInteger)
            out.append(p.AsInteger());
        else if (p.kind == TScriptParam::kText)
            out.append(Q(p.AsText()));
        else {
            rtl::TMemoryStream data(p.data);
            out.append(QJsonObject{{u"kind"_s, p.kind}, {u"base64"_s, Q(rtl::StreamFunc().EncodeBase64(data))}});
        }
    }
    return out;
}

void ParamsFromJson(const QJsonValue& value, TScriptParameter& params)
{
    // Booleans, nulls and nested arrays match no branch and are skipped; a value that is not an
    // array gives no parameters.
    for (const QJsonValue v : value.toArray()) {
        if (v.isDouble()) {
            params.AddInteger(v.toInt());
        } else if (v.isString()) {
            const std::string text = S(v.toString());
            // Text is stored with its byte length.
            params.Add(TScriptParam::kText, static_cast<int32_t>(text.size()), text.data());
        } else if (v.isObject()) {
            rtl::TMemoryStream data;
            rtl::StreamFunc().DecodeBase64(S(v.toObject().value(QLatin1String("base64")).toString()), data);
            params.Add(v.toObject().value(QLatin1String("kind")).toInt(), static_cast<int32_t>(data.Size()),
                       data.Memory());
        }
    }
}

// One object per script, in the action's order.
QJsonArray ActionToJson(const TActionItem& action)
{
    QJsonArray out;
    for (int i = 0; i < action.ScriptCount(); ++i)
        out.append(ScriptToJson(action.Scripts(i)));
    return out;
}

// Binary data such as pictures, sounds, the icon, thumbnails and skin bitmaps is reported by byte
// size only.
QJsonObject ProjectToJson(TJigsawProject2& p)
{
    QJsonObject out;
    out[u"title"_s] = Q(p.Title.text);
    out[u"windowStyle"_s] = p.WindowStyle;
    out[u"windowPosition"_s] = p.WindowPosition;
    out[u"soundOn"_s] = p.SoundOn != 0;
    out[u"pictureOrder"_s] = p.PictureOrder;
    out[u"countDown"_s] = p.CountDown != 0;
    out[u"timeLimit"_s] = p.TimeLimit;
    out[u"pieceCountMin"_s] = p.PieceCountMin;
    out[u"pieceCountMax"_s] = p.PieceCountMax;
    out[u"includeStoredGame"_s] = p.IncludeStoredGame != 0;
    out[u"optionFlags"_s] = p.OptionFlags;
    out[u"shadeLevel"_s] = p.ShadeLevel;
    out[u"previewScale"_s] = p.PreviewScale;
    out[u"pieceScale"_s] = p.PieceScale;
    out[u"rotationOff"_s] = p.RotationOff != 0;
    out[u"plainEdges"_s] = p.PlainEdges != 0;
    out[u"usePieceCodeCache"_s] = p.UsePieceCodeCache != 0;
    out[u"defaultWallpaperStyle"_s] = p.DefaultWallpaperStyle;
    out[u"backgroundWallpaperIndex"_s] = p.BackgroundWallpaperIndex;
    out[u"startSkinIndex"_s] = p.StartSkinIndex;
    out[u"ghost"_s] = QJsonObject{{u"style"_s, p.GhostStyle}, {u"alpha"_s, p.GhostAlpha}, {u"color"_s, static_cast<double>(p.GhostColor)}};
    out[u"highScoreFileName"_s] = Q(p.HighScoreFileName);
    out[u"iconSize"_s] = static_cast<int>(p.Icon.size());
    out[u"preview"_s] = QJsonObject{{u"columns"_s, p.PreviewColumns}, {u"rows"_s, p.PreviewRows},
                                 {u"size"_s, static_cast<int>(p.PreviewThumbnail.size())}};
    out[u"legacyPlayArea"_s] = Area(p.LegacyPlayArea);

    QJsonArray pictures;
    for (const TBMPData& picture : p.Pictures) {
        QJsonObject entry{{u"id"_s, static_cast<double>(picture.id)}, {u"name"_s, Q(picture.name)},
                          {u"size"_s, static_cast<double>(picture.data.size())}};
        // pieceCount appears only for pictures that have a record.
        if (const TPieceCountRecord* r = p.FindPieceCountRecord(picture.id))
            entry[u"pieceCount"_s] = QJsonObject{{u"min"_s, r->minimum}, {u"max"_s, r->maximum}, {u"storedGame"_s, r->storedGame != 0}};
        pictures.append(entry);
    }
    out[u"pictures"_s] = pictures;

    QJsonArray sounds;
    for (const TWaveData& sound : p.Sounds)
        sounds.append(QJsonObject{{u"id"_s, static_cast<double>(sound.id)}, {u"name"_s, Q(sound.name)},
                                  {u"size"_s, static_cast<double>(sound.data.size())},
                                  {u"format"_s, FormatName(p.SoundFormats.FormatOf(static_cast<int32_t>(sound.id)))}});
    out[u"sounds"_s] = sounds;
    QJsonArray slots;
    for (const TSoundSlot& slot : p.SoundSlots)
        slots.append(Ids(slot.soundIds));
    out[u"soundSlots"_s] = slots;

    out[u"menus"_s] = MenusToJson(p.Menus);
    out[u"startupAction"_s] = ActionToJson(p.StartupAction);
    out[u"exitAction"_s] = ActionToJson(p.ExitAction);
    out[u"winAction"_s] = ActionToJson(p.WinAction);
    QJsonArray groups;
    for (const auto& group : p.ActionGroups) {
        QJsonArray actions;
        for (int i = 0; i < group->ActionCount(); ++i)
            actions.append(QJsonObject{{u"id"_s, group->Actions(i).ID()}, {u"caption"_s, Q(group->Actions(i).Caption())},
                                       {u"scripts"_s, ActionToJson(group->Actions(i))}});
        groups.append(QJsonObject{{u"caption"_s, Q(group->Caption())}, {u"actions"_s, actions}});
    }
    out[u"actionGroups"_s] = groups;

    QJsonArray skins;
    for (const TSkin& skin : p.Skins)
        skins.append(QJsonObject{{u"id"_s, static_cast<double>(skin.id)}, {u"windowStyle"_s, skin.windowStyle},
                                 {u"bitmapSize"_s, static_cast<double>(skin.windowBitmap.size())},
                                 {u"buttons"_s, Ids(skin.buttonIds)}, {u"playArea"_s, Area(skin.playArea)}});
    out[u"skins"_s] = skins;
    QJsonArray buttons;
    for (const TSkinButton& b : p.SkinButtons) {
        QJsonArray sizes;
        for (const TBytes& image : b.images)
            sizes.append(static_cast<double>(image.size()));
        buttons.append(QJsonObject{{u"id"_s, static_cast<double>(b.id)}, {u"left"_s, b.left}, {u"top"_s, b.top},
                                   {u"width"_s, b.width}, {u"height"_s, b.height}, {u"command"_s, b.commandId},
                                   {u"imageSizes"_s, sizes}});
    }
    out[u"skinButtons"_s] = buttons;
    QJsonArray links;
    for (const auto& link : p.ButtonLinks) {
        QJsonObject entry = ScriptToJson(link->script);
        entry[u"id"_s] = static_cast<double>(link->id);
        entry[u"buttonId"_s] = static_cast<double>(link->buttonId);
        links.append(entry);
    }
    out[u"buttonLinks"_s] = links;

    QJsonArray banners;
    for (int i = 0; i < p.Banners.Count(); ++i) {
        const TBanner& b = p.Banners.Items(i);
        banners.append(QJsonObject{{u"id"_s, static_cast<double>(b.ID())}, {u"name"_s, Q(b.Name())},
                                   {u"type"_s, b.TypeData() == TTypeData::tdBMP ? u"bmp"_s : u"jpg"_s},
                                   {u"size"_s, static_cast<double>(b.Data().size())}, {u"width"_s, b.Width()},
                                   {u"height"_s, b.Height()}, {u"left"_s, b.Left()}, {u"top"_s, b.Top()},
                                   {u"event"_s, b.EventID()}, {u"interval"_s, b.Interval()}, {u"url"_s, Q(b.URL())}});
    }
    out[u"banners"_s] = banners;
    QJsonArray containers;
    for (int i = 0; i < p.Containers.Count(); ++i) {
        const TBannerContainer& c = p.Containers.Items(i);
        QJsonArray ids;
        for (int k = 0; k < c.Count(); ++k)
            ids.append(static_cast<double>(c.Items(k).ID()));
        containers.append(QJsonObject{{u"id"_s, static_cast<double>(c.ID())}, {u"name"_s, Q(c.Name())},
                                      {u"skinId"_s, static_cast<double>(c.SkinID())}, {u"left"_s, c.Left()},
                                      {u"top"_s, c.Top()}, {u"banners"_s, ids}});
    }
    out[u"containers"_s] = containers;
    QJsonArray clocks;
    for (const TClock& c : p.Clocks)
        clocks.append(QJsonObject{
            {u"id"_s, static_cast<double>(c.id)}, {u"skinId"_s, static_cast<double>(c.skinId)}, {u"left"_s, c.left},
            {u"top"_s, c.top}, {u"width"_s, c.width}, {u"height"_s, c.height}, {u"transparent"_s, c.transparent != 0},
            {u"backgroundColor"_s, c.backgroundColor},
            {u"font"_s, QJsonObject{{u"name"_s, Q(c.font.name)}, {u"color"_s, c.font.color}, {u"height"_s, c.font.height},
                                 {u"size"_s, c.font.size}, {u"style"_s, c.font.style}}}});
    out[u"clocks"_s] = clocks;

    const TCustomHighscoreEntryDlg& page = p.HighscoreEntryPage;
    out[u"highScoreEntryPage"_s] = QJsonObject{{u"enabled"_s, page.enabled != 0},
                                            {u"showListAfterEntry"_s, page.showListAfterEntry != 0},
                                            {u"page"_s, Q(page.pageFile)}, {u"width"_s, page.width}, {u"height"_s, page.height}};
    // Goes through TemplatesToJson, so a damaged template block still yields a report.
    out[u"templates"_s] = TemplatesToJson(p.CuttingTemplates);
    QJsonArray language;
    for (const std::string& line : p.Language.Items())
        language.append(Q(line));
    out[u"language"_s] = language;
    out[u"storedGame"_s] = QJsonObject{{u"columns"_s, p.StoredGame.columns}, {u"rows"_s, p.StoredGame.rows}};
    QJsonArray perPicture;
    for (const TPictureStoredGame& g : p.PictureStoredGames)
        perPicture.append(QJsonObject{{u"pictureId"_s, static_cast<double>(g.pictureId)}, {u"columns"_s, g.game.columns},
                                      {u"rows"_s, g.game.rows}});
    out[u"pictureStoredGames"_s] = perPicture;
    QJsonArray codes;
    for (const TPieceCodes& c : p.PieceCodeCache)
        codes.append(QJsonObject{{u"pictureId"_s, static_cast<double>(c.pictureId)}, {u"codes"_s, Ids(c.codes)}});
    out[u"pieceCodes"_s] = codes;
    return out;
}

// For each key the manifest leaves out, p keeps what it held before; base is the folder that file
// names resolve against.
void LoadManifest(const QJsonObject& manifest, const QDir& base, TJigsawProject2& p)
{
    // The root path is manifest, so errors read like "manifest.title: a text is needed".
    const Node m(manifest, "manifest", base);
    // Each scalar falls back to the project's current value, so a key the manifest omits keeps
    // that value.
    p.Title.text = m.Str("title", p.Title.text);
    p.WindowStyle = static_cast<int16_t>(m.Int("windowStyle", p.WindowStyle));
    p.WindowPosition = Byte(m, "windowPosition", p.WindowPosition);
    p.SoundOn = Byte(m, "soundOn", p.SoundOn);
    p.PictureOrder = Byte(m, "pictureOrder", p.PictureOrder);
    p.CountDown = Byte(m, "countDown", p.CountDown);
    p.TimeLimit = Int32(m, "timeLimit", p.TimeLimit);
    p.PieceCountMin = Int32(m, "pieceCountMin", p.PieceCountMin);
    p.PieceCountMax = Int32(m, "pieceCountMax", p.PieceCountMax);
    p.IncludeStoredGame = Byte(m, "includeStoredGame", p.IncludeStoredGame);
    p.OptionFlags = Byte(m, "optionFlags", p.OptionFlags);
    p.ShadeLevel = Byte(m, "shadeLevel", p.ShadeLevel);
    p.PreviewScale = Byte(m, "previewScale", p.PreviewScale);
    p.PieceScale = Byte(m, "pieceScale", p.PieceScale);
    p.RotationOff = Byte(m, "rotationOff", p.RotationOff);
    p.PlainEdges = Byte(m, "plainEdges", p.PlainEdges);
    p.UsePieceCodeCache = Byte(m, "usePieceCodeCache", p.UsePieceCodeCache);
    p.DefaultWallpaperStyle = Int32(m, "defaultWallpaperStyle", p.DefaultWallpaperStyle);
    p.BackgroundWallpaperIndex = Int32(m, "backgroundWallpaperIndex", p.BackgroundWallpaperIndex);
    p.StartSkinIndex = Int32(m, "startSkinIndex", p.StartSkinIndex);
    // Unlike the scalars, icon and legacySkinBitmap are always assigned: a missing key leaves them
    // empty.
    p.Icon = m.File("icon");
    p.LegacySkinBitmap = m.File("legacySkinBitmap");
    if (m.Has("legacyPlayArea"))
        p.LegacyPlayArea = AreaFrom(m.At("legacyPlayArea"));
    if (m.Has("templateLibrary"))
        p.TemplateLibraryPath = base.filePath(QString::fromStdString(m.Str("templateLibrary"))).toStdString();

    const Node pictures = m.At("pictures");
    for (qsizetype i = 0; i < pictures.Size(); ++i) {
        const Node n = pictures.Item(i);
        // kind defaults to puzzle; any text other than puzzle or wallpaper is refused.
        const std::string kind = n.Str("kind", "puzzle");
        if (kind != "puzzle" && kind != "wallpaper")
            n.At("kind").Fail("puzzle or wallpaper is needed");
        const bool wallpaper = kind == "wallpaper";
        TBMPData& picture = p.AddPicture(wallpaper ? TJigsawProject2::TPictureKind::Wallpaper
                                                   : TJigsawProject2::TPictureKind::Puzzle,
                                         static_cast<uint32_t>(n.Int("id", 0)));
        picture.name = n.Str("name");
        // file is in effect required: without it the empty bytes are no picture, and AsJpeg fails
        // at this entry.
        picture.data = AsJpeg(n, n.File("file"));
        if (wallpaper) {
            // The fallback is DefaultWallpaperStyle as already read from the manifest above; the
            // style goes into the last entry of WallpaperStyles.
            p.WallpaperStyles.back().style = Int32(n, "wallpaperStyle", p.DefaultWallpaperStyle);
        } else if (n.Has("pieceCount")) {
            const Node c = n.At("pieceCount");
            // Keys missing from pieceCount keep the record's values, except storedGame, which
            // defaults to 0.
            TPieceCountRecord& record = p.PieceCountRecords.back();
            record.minimum = Int32(c, "min", record.minimum);
            record.maximum = Int32(c, "max", record.maximum);
            record.storedGame = Byte(c, "storedGame", 0);
        }
    }

    const Node sounds = m.At("sounds");
    for (qsizetype i = 0; i < sounds.Size(); ++i) {
        const Node n = sounds.Item(i);
        // Sounds, unlike pictures, must carry an id.
        if (!n.Has("id"))
            n.Fail("a sound needs an id");
        TWaveData sound;
        sound.id = static_cast<uint32_t>(n.Int("id"));
        // The name defaults to the file text as written, for example "sfx/click.wav".
        sound.name = n.Str("name", n.Str("file"));
        sound.data = n.File("file");
        p.Sounds.push_back(std::move(sound));
        // A format is recorded only when the manifest gives one.
        if (n.Has("format"))
            p.SoundFormats.Add(static_cast<int32_t>(p.Sounds.back().id), FormatFrom(n));
    }
    const Node slots = m.At("soundSlots");
    // Bounding the list by kSoundSlots keeps slot i a valid index below.
    if (slots.Size() > TJigsawProject2::kSoundSlots)
        slots.Fail("at most ten slots");
    for (qsizetype i = 0; i < slots.Size(); ++i) {
        const Node ids = slots.Item(i);
        for (qsizetype k = 0; k < ids.Size(); ++k)
            p.SoundSlots[static_cast<size_t>(i)].soundIds.push_back(static_cast<uint32_t>(ids.Item(k).Value().toDouble()));
    }

    // Only a manifest that has menus replaces the project's menus; without the key they stay as
    // they are.
    if (m.Has("menus")) {
        p.Menus.clear();
        // One set is shared by the whole tree, children included.
        std::unordered_set<uint32_t> taken;
        MenusFromJson(m.At("menus"), p.Menus, 0, p, taken);
    }
    // Each action's scripts are added after any it already holds.
    ActionFromJson(m.At("startupAction"), p.StartupAction);
    ActionFromJson(m.At("exitAction"), p.ExitAction);
    ActionFromJson(m.At("winAction"), p.WinAction);
    const Node groups = m.At("actionGroups");
    for (qsizetype i = 0; i < groups.Size(); ++i) {
        const Node g = groups.Item(i);
        // Groups are appended to the existing ones.
        p.ActionGroups.push_back(std::make_unique<TActionGroup>());
        p.ActionGroups.back()->SetCaption(g.Str("caption"));
        const Node actions = g.At("actions");
        for (qsizetype k = 0; k < actions.Size(); ++k) {
            TActionItem& action = p.ActionGroups.back()->AddAction();
            action.SetCaption(actions.Item(k).Str("caption"));
            ActionFromJson(actions.Item(k).At("scripts"), action);
        }
    }

    const Node buttons = m.At("skinButtons");
    for (qsizetype i = 0; i < buttons.Size(); ++i) {
        const Node n = buttons.Item(i);
        TSkinButton b;
        b.id = static_cast<uint32_t>(n.Int("id", 0));
        if (b.id == 0)
            b.id = p.NewSkinButtonID();
        b.left = Int32(n, "left");
        b.top = Int32(n, "top");
        const Node images = n.At("images");
        // At most kImages entries; a null entry leaves its slot as it was.
        if (images.Size() > TSkinButton::kImages)
            images.Fail("at most four images");
        for (qsizetype k = 0; k < images.Size(); ++k) {
            const Node image = images.Item(k);
            if (image.Value().isNull())
                continue;
            // Each decoded image sets width and height, so the last one wins unless the manifest
            // gives them just below.
            b.images[k] = RawPixels(image, image.FileContent(), b.width, b.height);
        }
        b.width = Int32(n, "width", b.width);
        b.height = Int32(n, "height", b.height);
        b.commandId = Int32(n, "command");
        p.SkinButtons.push_back(std::move(b));
    }
    const Node skins = m.At("skins");
    for (qsizetype i = 0; i < skins.Size(); ++i) {
        const Node n = skins.Item(i);
        TSkin skin;
        skin.id = static_cast<uint32_t>(n.Int("id", 0));
        if (skin.id == 0)
            skin.id = p.NewSkinID();
        skin.windowStyle = static_cast<uint16_t>(n.Int("windowStyle", 19));
        skin.windowBitmap = n.File("bitmap");
        const Node ids = n.At("buttons");
        for (qsizetype k = 0; k < ids.Size(); ++k)
            skin.buttonIds.push_back(static_cast<uint32_t>(ids.Item(k).Value().toDouble()));
        // A missing playArea gives zeros on every side.
        skin.playArea = AreaFrom(n.At("playArea"));
        p.Skins.push_back(std::move(skin));
    }
    const Node links = m.At("buttonLinks");
    for (qsizetype i = 0; i < links.Size(); ++i) {
        const Node n = links.Item(i);
        auto link = std::make_unique<TButtonLink>();
        link->id = static_cast<uint32_t>(n.Int("id", 0));
        if (link->id == 0)
            link->id = p.NewButtonLinkID();
        link->buttonId = static_cast<uint32_t>(n.Int("buttonId"));
        // The script comes from the link's own command and params keys.
        ScriptFromJson(n, link->script);
        p.ButtonLinks.push_back(std::move(link));
    }

    // Banners are read before containers, which refer to them by id.
    const Node banners = m.At("banners");
    for (qsizetype i = 0; i < banners.Size(); ++i) {
        const Node n = banners.Item(i);
        TBanner& banner = p.Banners.NewBanner();
        // Without an id the banner keeps the one it was made with.
        if (n.Has("id"))
            banner.SetID(static_cast<uint32_t>(n.Int("id")));
        banner.SetName(n.Str("name"));
        banner.SetURL(n.Str("url"));
        banner.SetPosition(Int32(n, "left"), Int32(n, "top"));
        banner.SetInterval(Int32(n, "interval"));
        // Any type other than bmp, including a missing one, stores JPEG.
        banner.SetData(n.File("file"), n.Str("type", "jpg") == "bmp" ? TTypeData::tdBMP : TTypeData::tdJPG);
        banner.SetEventID(Int32(n, "event"));
    }
    const Node containers = m.At("containers");
    for (qsizetype i = 0; i < containers.Size(); ++i) {
        const Node n = containers.Item(i);
        TBannerContainer& c = p.Containers.NewContainer();
        if (n.Has("id"))
            c.SetID(static_cast<uint32_t>(n.Int("id")));
        c.SetName(n.Str("name"));
        c.SetSkinID(static_cast<uint32_t>(n.Int("skinId")));
        c.SetPosition(Int32(n, "left"), Int32(n, "top"));
        const Node ids = n.At("banners");
        for (qsizetype k = 0; k < ids.Size(); ++k) {
            TBanner* banner = p.Banners.FindByID(static_cast<uint32_t>(ids.Item(k).Value().toDouble()));
            // An id with no banner fails at that list entry, as in
            // manifest.containers[0].banners[3].
            if (!banner)
                ids.Item(k).Fail("no banner has this id");
            c.Add(*banner);
        }
    }
    const Node clocks = m.At("clocks");
    for (qsizetype i = 0; i < clocks.Size(); ++i) {
        const Node n = clocks.Item(i);
        TClock c;
        // A missing id is the clock's position counted from 1, so the third clock gets 3.
        c.id = static_cast<uint32_t>(n.Int("id", i + 1));
        c.skinId = static_cast<uint32_t>(n.Int("skinId"));
        c.left = Int32(n, "left");
        c.top = Int32(n, "top");
        c.width = Int32(n, "width");
        c.height = Int32(n, "height");
        c.transparent = Byte(n, "transparent", 0);
        c.backgroundColor = Int32(n, "backgroundColor");
        const Node f = n.At("font");
        // Font defaults: name Arial, size 10, and 0 for the other fields.
        c.font = {Int32(f, "color"), f.Str("name", "Arial"), Int32(f, "height"), Int32(f, "size", 10),
                  Byte(f, "style", 0)};
        p.Clocks.push_back(std::move(c));
    }

    // When present, the page is replaced as a whole, and its missing fields read as 0 or empty.
    if (m.Has("highScoreEntryPage")) {
        const Node n = m.At("highScoreEntryPage");
        p.HighscoreEntryPage = {Byte(n, "enabled", 0), Byte(n, "showListAfterEntry", 0), n.Str("page"),
                                Int32(n, "width"), Int32(n, "height")};
    }
    if (m.Has("storedGame")) {
        const Node n = m.At("storedGame");
        // The stored game's pieces come from a file and stay empty when pieces is missing.
        p.StoredGame = {Int32(n, "columns"), Int32(n, "rows"), n.File("pieces")};
    }
    const Node perPicture = m.At("pictureStoredGames");
    for (qsizetype i = 0; i < perPicture.Size(); ++i) {
        const Node n = perPicture.Item(i);
        p.PictureStoredGames.push_back(
            {static_cast<uint32_t>(n.Int("pictureId")), {Int32(n, "columns"), Int32(n, "rows"), n.File("pieces")}, 0});
    }
    const Node codes = m.At("pieceCodes");
    for (qsizetype i = 0; i < codes.Size(); ++i) {
        const Node n = codes.Item(i);
        TPieceCodes entry{static_cast<uint32_t>(n.Int("pictureId")), {}};
        const Node list = n.At("codes");
        for (qsizetype k = 0; k < list.Size(); ++k)
            entry.codes.push_back(static_cast<uint32_t>(list.Item(k).Value().toDouble()));
        p.PieceCodeCache.push_back(std::move(entry));
    }

    // Language texts: "key=value" lines, or an object of keys and values.
    const QJsonValue language = m.At("language").Value();
    // Array lines are added as written, and a line that is not text adds an empty one.
    if (language.isArray())
        for (const QJsonValue line : language.toArray())
            p.Language.Add(S(line.toString()));
    else if (language.isObject()) {
        const QJsonObject pairs = language.toObject();
        // QJsonObject keeps its keys sorted, so lines are added in key order, not manifest order:
        // {"b": "2", "a": "1"} gives a=1, then b=2.
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
            p.Language.Add(S(it.key()) + "=" + S(it.value().toString()));
    }
    // Each named file is loaded into its animation document; a missing key leaves that document
    // untouched.
    const std::pair<const char*, TPzBGVDocument*> animations[] = {
        {"splash", &p.Splash2}, {"about", &p.About2}, {"iconAnimation", &p.Icon2}};
    for (const auto& [key, document] : animations)
        if (m.Has(key)) {
            rtl::TMemoryStream stream(m.File(key));
            document->LoadFromStream(stream);
        }
    p.StorePublishedProperties();
}

} // namespace projectjson
