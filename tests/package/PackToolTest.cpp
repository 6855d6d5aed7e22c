// jigsaw-tool pack and inspect, run as the program itself.
#include "support/JpegRepeatingAScan.h"
#include "support/ToolRunner.h"
#include "ProjectStreamTestSupport.h"
#include "TestPictures.h"

#include "bgv/PzBGVClass.h"
#include "package/ExtJigsawImages.h"
#include "package/GamePackage.h"
#include "package/HighScore.h"
#include "package/JigsawProject2.h"
#include "rtl/MemoryStream.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>

using namespace package;
using namespace Qt::Literals::StringLiterals;

namespace {

using testing_support::ToolRun;

// Runs the built tool as a separate process with a 60-second limit and returns its exit code
// together with the captured stdout and stderr.
ToolRun Tool(const QStringList& args)
{
    return testing_support::RunTool(QStringLiteral(JIGSAW_TOOL), args, 60000);
}

// Writes raw bytes to a file in the folder. The failed-open assertion only leaves this helper.
void Write(const QDir& dir, const QString& name, const std::vector<uint8_t>& bytes)
{
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// A manifest that uses every section, with the files it names.
QJsonObject MakeManifest(const QDir& dir)
{
    // One opaque 40x30 PNG serves both as a skin button image and as a puzzle picture, so the
    // packed button image size is known: 40 * 30 * 4 bytes.
    QImage png(40, 30, QImage::Format_ARGB32);
    png.fill(qRgba(10, 200, 30, 255));
    png.save(dir.filePath(u"button.png"_s));
    png.save(dir.filePath(u"picture.png"_s));
    Write(dir, u"photo.jpg"_s, testpictures::Jpeg(120, 90));
    Write(dir, u"skin.bmp"_s, testpictures::Bmp(50, 40));
    Write(dir, u"banner.jpg"_s, testpictures::Jpeg(60, 20));
    // The sound, icon and piece files hold only a few bytes each. The 80 bytes of pieces.bin come
    // back as the stored game's size.
    Write(dir, u"music.mid"_s, {'M', 'T', 'h', 'd', 0, 0, 0, 6});
    Write(dir, u"click.wav"_s, {'R', 'I', 'F', 'F', 4, 0, 0, 0});
    Write(dir, u"icon.ico"_s, {0, 0, 1, 0, 0, 0});
    Write(dir, u"pieces.bin"_s, std::vector<uint8_t>(80, 7));
    // The splash is a serialized 320x240 document, so the packed project's splash width can be
    // compared.
    bgv::TPzBGVClass splash;
    splash.Width = 320;
    splash.Height = 240;
    rtl::TMemoryStream splashBytes;
    splash.SaveToStream(splashBytes);
    Write(dir, u"splash.bgv"_s, splashBytes.Bytes());

    // Every section appears at least once. Pictures 12 and 13 are puzzles and 196608 is a
    // wallpaper that reuses photo.jpg. Sounds 1 and 100 fill soundSlots, with slot 9 holding both.
    // Skin 600 uses button 500, container 900 shows banner 800, and both stored games and piece
    // codes refer to picture 12.
    const QByteArray json = R"({
      "title": "Packed", "windowStyle": 19, "windowPosition": 5, "soundOn": false,
      "pictureOrder": 2, "countDown": true, "timeLimit": 900,
      "pieceCountMin": 25, "pieceCountMax": 100, "includeStoredGame": false,
      "optionFlags": 41, "shadeLevel": 3, "previewScale": 4, "pieceScale": 5,
      "rotationOff": true, "plainEdges": true, "usePieceCodeCache": false,
      "defaultWallpaperStyle": 2, "backgroundWallpaperIndex": 2, "startSkinIndex": 0,
      "icon": "icon.ico",
      "legacyPlayArea": {"left": 1, "top": 2, "width": 300, "height": 200},
      "pictures": [
        {"kind": "puzzle", "id": 12, "name": "Photo", "file": "photo.jpg",
         "pieceCount": {"min": 30, "max": 60, "storedGame": false}},
        {"kind": "puzzle", "id": 13, "name": "Drawn", "file": "picture.png"},
        {"kind": "wallpaper", "id": 196608, "name": "Wall", "file": "photo.jpg", "wallpaperStyle": 1}
      ],
      "sounds": [
        {"id": 1, "name": "music.mid", "file": "music.mid", "format": "midi"},
        {"id": 100, "file": "click.wav", "format": "wav"}
      ],
      "soundSlots": [[1], [], [], [100], [], [], [100], [], [], [100, 1]],
      "menus": [
        {"name": "&Game", "command": 0, "children": [
          {"name": "Pause", "caption": "&Pause", "command": 24, "placement": 1},
          {"name": "sep", "caption": "-", "command": -1},
          {"name": "Site", "command": 11, "params": ["http://example.org", 7], "visible": false}
        ]}
      ],
      "startupAction": [{"command": 1}, {"command": 11, "params": ["start.html"]}],
      "exitAction": [{"command": 3}],
      "winAction": [{"command": 11, "params": ["win.html"]}],
      "actionGroups": [{"caption": "G", "actions": [{"caption": "A", "scripts": [{"command": 9, "params": [1, "x"]}]}]}],
      "skinButtons": [{"id": 500, "left": 4, "top": 5, "command": 24, "images": ["button.png", null, "button.png"]}],
      "skins": [{"id": 600, "bitmap": "skin.bmp", "buttons": [500], "playArea": {"left": 3, "top": 4, "width": 640, "height": 480}}],
      "buttonLinks": [{"id": 700, "buttonId": 500, "command": 24}],
      "banners": [{"id": 800, "name": "Ad", "file": "banner.jpg", "type": "jpg", "event": 11,
                   "url": "http://example.org/ad", "interval": 2000, "left": 7, "top": 8}],
      "containers": [{"id": 900, "name": "Box", "skinId": 600, "left": 9, "top": 10, "banners": [800]}],
      "clocks": [{"id": 3, "skinId": 600, "left": 11, "top": 12, "width": 90, "height": 20, "transparent": true,
                  "backgroundColor": 255, "font": {"name": "Arial", "color": 65280, "height": -13, "size": 10, "style": 1}}],
      "highScoreEntryPage": {"enabled": true, "showListAfterEntry": true, "page": "entry.html", "width": 400, "height": 300},
      "storedGame": {"columns": 2, "rows": 1, "pieces": "pieces.bin"},
      "pictureStoredGames": [{"pictureId": 12, "columns": 1, "rows": 1, "pieces": "pieces.bin"}],
      "pieceCodes": [{"pictureId": 12, "codes": [16909060, 84281096]}, {"pictureId": 13, "codes": [0]}],
      "language": ["quit=Really leave?", "title=Packed game"],
      "splash": "splash.bgv"
    })";
    // The raw string is valid JSON, so object() yields the whole manifest; a parse failure would
    // give an empty object instead.
    return QJsonDocument::fromJson(json).object();
}

class PackTool : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder in which game.json and every file it names are
    // written before the tool runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        base_ = QDir(dir_.path());
        QFile manifest(base_.filePath(u"game.json"_s));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write(QJsonDocument(MakeManifest(base_)).toJson());
    }
    QString Path(const QString& name) const { return base_.filePath(name); }

    QTemporaryDir dir_;
    QDir base_;
};

} // namespace

TEST_F(PackTool, PackedProjectCarriesTheManifest)
{
    // Packs the manifest into a project file. Exit code 0 means success, and stderr is shown if it
    // fails.
    const ToolRun pack = Tool({u"pack"_s, Path(u"game.json"_s), Path(u"game.prj"_s)});
    ASSERT_EQ(pack.exitCode, 0) << pack.err.toStdString();

    QFile file(Path(u"game.prj"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    const projecttest::Bytes stream(content.begin(), content.end());
    TJigsawProject2 p;
    // Pictures is emptied before loading, so the count below comes only from the file.
    p.Pictures.clear();
    projecttest::Load(p, stream);
    EXPECT_EQ(p.Title.text, "Packed");
    EXPECT_EQ(p.WindowStyle, 19);
    EXPECT_EQ(p.SoundOn, 0);
    // 41 lies wholly within the mask 0x39, so the expected value is 41 unchanged.
    EXPECT_EQ(p.OptionFlags, 41 & 0x39); // only the stored flag bits survive
    EXPECT_EQ(p.PieceScale, 5);
    ASSERT_EQ(p.Pictures.size(), 3u);
    // Picture 1 came from a PNG. Its stored data starts with 0xFF, the first byte of a JPEG
    // stream.
    EXPECT_EQ(p.Pictures[1].data[0], 0xFF); // converted to JPEG
    EXPECT_EQ(p.PuzzlePictureCount(), 2);
    EXPECT_EQ(p.FindPieceCountRecord(12)->maximum, 60);
    // Only the wallpaper entry gives a wallpaperStyle, so there is one style.
    EXPECT_EQ(p.WallpaperStyles.size(), 1u);
    EXPECT_EQ(p.SoundFormats.FormatOf(1), TPzSoundFormat::pzsfMIDI);
    EXPECT_EQ(p.SoundSlots[9].soundIds, (std::vector<uint32_t>{100, 1}));
    ASSERT_EQ(p.Menus.size(), 1u);
    EXPECT_EQ(p.Menus[0]->children[2]->script.Parameter().Items(1).AsInteger(), 7);
    EXPECT_EQ(p.Menus[0]->children[0]->placement, TMenuExRec::kPopupMenu);
    EXPECT_EQ(p.StartupAction.ScriptCount(), 2);
    // The width comes from button.png. images[1], null in the manifest, stays empty.
    EXPECT_EQ(p.SkinButtons.at(0).width, 40);
    EXPECT_EQ(p.SkinButtons.at(0).images[0].size(), 40u * 30u * 4u);
    EXPECT_TRUE(p.SkinButtons.at(0).images[1].empty());
    EXPECT_EQ(p.Skins.at(0).playArea.height, 480);
    EXPECT_EQ(p.ButtonLinks.at(0)->buttonId, 500u);
    EXPECT_EQ(p.Banners.Items(0).Width(), 60);
    EXPECT_EQ(p.Containers.Items(0).Count(), 1);
    EXPECT_EQ(p.Clocks.at(0).font.height, -13);
    EXPECT_EQ(p.HighscoreEntryPage.pageFile, "entry.html");
    EXPECT_EQ(p.StoredGame.pieces.size(), 80u);
    // 84281096 is the second code listed for picture 12, read back unchanged.
    EXPECT_EQ(p.PieceCodeCache.at(0).codes.at(1), 84281096u);
    EXPECT_EQ(p.Language.Value("quit"), "Really leave?");
    EXPECT_EQ(p.Splash2.Document.Width, 320);
    // The packer made a preview thumbnail even though the manifest names none.
    EXPECT_FALSE(p.PreviewThumbnail.empty());

    // Read back and written again, the project gives the same records.
    const projecttest::Bytes again = projecttest::Save(p);
    // Saving the loaded project again must give the same body bytes as the packed file, so load
    // and save agree on every record.
    EXPECT_EQ(projecttest::BodyOf(again), projecttest::BodyOf(stream));
}

TEST_F(PackTool, InspectPrintsTheProject)
{
    ASSERT_EQ(Tool({u"pack"_s, Path(u"game.json"_s), Path(u"game.prj"_s)}).exitCode, 0);
    const ToolRun inspect = Tool({u"inspect"_s, Path(u"game.prj"_s)});
    ASSERT_EQ(inspect.exitCode, 0) << inspect.err.toStdString();
    // inspect prints JSON on stdout. A parse failure would give an empty object and make every key
    // check below fail.
    const QJsonObject j = QJsonDocument::fromJson(inspect.out).object();
    for (const char* key : {"title", "windowStyle", "pictureOrder", "countDown", "timeLimit", "pieceCountMin",
                            "pieceCountMax", "optionFlags", "shadeLevel", "previewScale", "pictures", "sounds",
                            "soundSlots", "menus", "startupAction", "exitAction", "winAction", "skins", "banners",
                            "containers", "clocks", "highScoreEntryPage", "templates", "language"})
        EXPECT_TRUE(j.contains(QLatin1String(key))) << key;
    EXPECT_EQ(j[u"format"_s].toString(), u"project"_s);
    EXPECT_EQ(j[u"title"_s].toString(), u"Packed"_s);
    EXPECT_EQ(j[u"timeLimit"_s].toInt(), 900);
    EXPECT_TRUE(j[u"countDown"_s].toBool());
    EXPECT_EQ(j[u"pictures"_s].toArray().size(), 3);
    EXPECT_EQ(j[u"pictures"_s][0][u"id"_s].toInt(), 12);
    EXPECT_EQ(j[u"pictures"_s][0][u"name"_s].toString(), u"Photo"_s);
    EXPECT_GT(j[u"pictures"_s][0][u"size"_s].toInt(), 0);
    EXPECT_EQ(j[u"sounds"_s][0][u"format"_s].toString(), u"midi"_s);
    EXPECT_EQ(j[u"soundSlots"_s].toArray().size(), 10);
    // Slot 9 keeps its manifest order, 100 before 1.
    EXPECT_EQ(j[u"soundSlots"_s][9].toArray(), (QJsonArray{100, 1}));
    const QJsonObject site = j[u"menus"_s][0][u"children"_s][2].toObject();
    EXPECT_EQ(site[u"command"_s].toInt(), 11);
    EXPECT_EQ(site[u"params"_s].toArray(), (QJsonArray{u"http://example.org"_s, 7}));
    EXPECT_FALSE(site[u"visible"_s].toBool());
    // The manifest gives menus no ids. The packer assigns them, and the child's parentId must
    // match the id it gave the root.
    EXPECT_EQ(site[u"parentId"_s].toDouble(), j[u"menus"_s][0][u"id"_s].toDouble());
    EXPECT_EQ(j[u"startupAction"_s][1][u"params"_s][0].toString(), u"start.html"_s);
    EXPECT_EQ(j[u"exitAction"_s][0][u"command"_s].toInt(), 3);
    EXPECT_EQ(j[u"banners"_s][0][u"url"_s].toString(), u"http://example.org/ad"_s);
    EXPECT_EQ(j[u"containers"_s][0][u"banners"_s].toArray(), (QJsonArray{800}));
    EXPECT_EQ(j[u"language"_s].toArray().size(), 2);
    const QJsonObject templates = j[u"templates"_s].toObject();
    // The packed project carries a template library even though this manifest names none.
    EXPECT_GT(templates[u"count"_s].toInt(), 0);
    EXPECT_FALSE(templates[u"sizeClasses"_s].toArray().isEmpty());
    // Each size class is printed as a pair of values.
    EXPECT_EQ(templates[u"sizeClasses"_s][0].toArray().size(), 2);
    EXPECT_FALSE(templates.contains(u"error"_s));
}

TEST_F(PackTool, InspectPrintsAGameExecutable)
{
    ASSERT_EQ(Tool({u"pack"_s, Path(u"game.json"_s), Path(u"game.prj"_s)}).exitCode, 0);
    // Eight bytes are enough to act as the program that the package is appended to.
    Write(base_, u"program.exe"_s, {'M', 'Z', 0x90, 0, 3, 0, 0, 0});
    QFile project(Path(u"game.prj"_s));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    const QByteArray bytes = project.readAll();
    const rtl::TMemoryStream stream(bytes.constData(), static_cast<size_t>(bytes.size()));
    // Appends the project and an empty picture stream to a copy of the program, written as
    // game.exe. The empty stream shows up below as a picture block of size 0.
    ASSERT_TRUE(AppendGamePackage(Path(u"program.exe"_s).toStdString(), Path(u"game.exe"_s).toStdString(), stream,
                                  rtl::TMemoryStream()));
    const ToolRun inspect = Tool({u"inspect"_s, Path(u"game.exe"_s)});
    ASSERT_EQ(inspect.exitCode, 0) << inspect.err.toStdString();
    const QJsonObject j = QJsonDocument::fromJson(inspect.out).object();
    EXPECT_EQ(j[u"format"_s].toString(), u"game-executable"_s);
    // projectSize must equal the byte count of the packed project.
    EXPECT_EQ(j[u"projectSize"_s].toInt(), bytes.size());
    EXPECT_EQ(j[u"project"_s][u"title"_s].toString(), u"Packed"_s);
    EXPECT_EQ(j[u"pictureBlock"_s][u"size"_s].toInt(), 0);
}

TEST_F(PackTool, BuildExeWritesAGameWithThePlayersPictures)
{
    ASSERT_EQ(Tool({u"pack"_s, Path(u"game.json"_s), Path(u"game.prj"_s)}).exitCode, 0);
    // Four bytes are enough for the player program here; the check below reads only the appended
    // package.
    Write(base_, u"player"_s, {'E', 'L', 'F', 1});
    const std::vector<uint8_t> jpeg = testpictures::Jpeg(12, 8);
    Write(base_, u"photo.jpg"_s, jpeg);
    // Two --picture options are given. The JPEG is packed, while anim.gif was never written, and
    // the build still succeeds.
    const ToolRun build = Tool({u"build-exe"_s, Path(u"player"_s), Path(u"game.prj"_s), Path(u"game"_s), u"--picture"_s,
                                Path(u"photo.jpg"_s), u"--picture"_s, Path(u"anim.gif"_s)});
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    const TGamePackage package = ReadGamePackage(Path(u"game"_s).toStdString());
    EXPECT_TRUE(package.found);
    TExtJigsawImages images;
    // The picture block read from the built file is parsed back into its image list.
    rtl::TMemoryStream pictures(package.pictures.Bytes());
    images.LoadFromStream(pictures);
    ASSERT_EQ(images.Items.size(), 1u); // the GIF is not packed
    EXPECT_EQ(images.Items[0].ImgFormat, uint8_t(TImageFormat::ifJPEG));

    // Too few arguments give exit code 2, while a project file that does not exist gives 1.
    EXPECT_EQ(Tool({u"build-exe"_s, Path(u"player"_s)}).exitCode, 2);
    EXPECT_EQ(Tool({u"build-exe"_s, Path(u"player"_s), Path(u"missing.prj"_s), Path(u"out"_s)}).exitCode, 1);
}

TEST_F(PackTool, InspectPrintsAHighScoreFile)
{
    THighScore table;
    // inspect lists the first entry under easy and the second under veryEasy, and leaves hard
    // empty.
    table.AddEntry({"Ann", 75, 0});
    table.AddEntry({"Bob", 60, 3});
    table.SaveToFile(Path(u"scores.dat"_s).toStdString());
    const ToolRun inspect = Tool({u"inspect"_s, Path(u"scores.dat"_s)});
    ASSERT_EQ(inspect.exitCode, 0) << inspect.err.toStdString();
    const QJsonObject j = QJsonDocument::fromJson(inspect.out).object();
    EXPECT_EQ(j[u"format"_s].toString(), u"high-score"_s);
    EXPECT_EQ(j[u"easy"_s][0][u"name"_s].toString(), u"Ann"_s);
    EXPECT_EQ(j[u"veryEasy"_s][0][u"time"_s].toInt(), 60);
    EXPECT_TRUE(j[u"hard"_s].toArray().isEmpty());
}

TEST_F(PackTool, BadInputIsReportedWithItsPlace)
{
    QJsonObject manifest = MakeManifest(base_);
    QJsonArray pictures = manifest[u"pictures"_s].toArray();
    // Points the second picture at a file that does not exist and leaves everything else valid.
    QJsonObject missing = pictures[1].toObject();
    missing[u"file"_s] = u"nowhere.png"_s;
    pictures[1] = missing;
    manifest[u"pictures"_s] = pictures;
    QFile file(Path(u"bad.json"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(manifest).toJson());
    file.close();
    const ToolRun pack = Tool({u"pack"_s, Path(u"bad.json"_s), Path(u"bad.prj"_s)});
    EXPECT_EQ(pack.exitCode, 1);
    // The error names the manifest path down to the array index and the field.
    EXPECT_TRUE(pack.err.contains("manifest.pictures[1].file: cannot read")) << pack.err.toStdString();
    // A failed pack must leave no output file behind.
    EXPECT_FALSE(QFile::exists(Path(u"bad.prj"_s)));

    // Three bytes match no format inspect knows, so it fails.
    Write(base_, u"junk.bin"_s, {1, 2, 3});
    EXPECT_EQ(Tool({u"inspect"_s, Path(u"junk.bin"_s)}).exitCode, 1);
    // Ten bytes that inspect starts reading but that end too soon produce a stream read error.
    Write(base_, u"broken.prj"_s, {0xAD, 0xDE, 0, 0, 0, 0, 0, 0, 1, 2});
    const ToolRun broken = Tool({u"inspect"_s, Path(u"broken.prj"_s)});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.err.contains("Stream read error")) << broken.err.toStdString();
}

TEST_F(PackTool, HostileFilesEndWithAMessageNamingTheFile)
{
    // A named pipe is not a regular file, and opening it for reading would wait for a writer. Each
    // command must notice this and stop with a message.
    ASSERT_EQ(mkfifo(Path(u"pipe"_s).toLocal8Bit().constData(), 0600), 0);
    // Writes a complete manifest with one change applied and returns its path.
    const auto manifestWith = [&](const QString& name, const std::function<void(QJsonObject&)>& change) {
        QJsonObject manifest = MakeManifest(base_);
        change(manifest);
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(manifest).toJson());
        return Path(name);
    };
    const QString pipePicture = manifestWith(u"pipe.json"_s, [](QJsonObject& m) {
        QJsonArray pictures = m[u"pictures"_s].toArray();
        QJsonObject picture = pictures[1].toObject();
        picture[u"file"_s] = u"pipe"_s;
        pictures[1] = picture;
        m[u"pictures"_s] = pictures;
    });
    const QString zeroLibrary =
        manifestWith(u"zero.json"_s, [](QJsonObject& m) { m[u"templateLibrary"_s] = u"/dev/zero"_s; });
    // Valid JSON, but an array rather than an object.
    Write(base_, u"array.json"_s, {'[', '1', ']'});
    Write(base_, u"broken.prj"_s, {0xAD, 0xDE, 0, 0, 0, 0, 0, 0, 1, 2});
    // broken.jsw is 20 bytes long, so a reader that needs 4 more bytes at offset 20 finds 0 left,
    // as the expected message states.
    Write(base_, u"broken.jsw"_s, {0xAF, 0x39, 0x01, 0x00, 6, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0});
    Write(base_, u"broken.dat"_s, {'H', 'G', 'S', 'C', 0xE1, 0x10, 0, 0, 0, 0, 5, 0, 0, 0});
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(40, 90, 200));
    // A JPEG that repeats one scan 2000 times must be refused at the decoder's limit of 100 scans
    // instead of being decoded.
    Write(base_, u"scans.jpg"_s, testing_support::JpegRepeatingAScan(picture, 2000));
    // Four bytes serve as the player. The cases that use it fail on another input first.
    Write(base_, u"player"_s, {'M', 'Z', 0, 0});
    ASSERT_EQ(Tool({u"pack"_s, Path(u"game.json"_s), Path(u"game.prj"_s)}).exitCode, 0);
    const std::string pipe = Path(u"pipe"_s).toStdString();

    const struct {
        QStringList args;
        std::string message;
    } cases[] = {
        {{u"inspect"_s, u"/dev/zero"_s}, "/dev/zero\". It is not a regular file"},
        {{u"inspect"_s, Path(u"pipe"_s)}, pipe + "\". It is not a regular file"},
        {{u"pack"_s, pipePicture, Path(u"out.prj"_s)}, "manifest.pictures[1].file: cannot read " + pipe},
        {{u"pack"_s, zeroLibrary, Path(u"out.prj"_s)}, "/dev/zero\". It is not a regular file"},
        {{u"pack"_s, Path(u"array.json"_s), Path(u"out.prj"_s)}, "array.json: the manifest must be a JSON object"},
        {{u"inspect"_s, Path(u"broken.prj"_s)}, Path(u"broken.prj"_s).toStdString() + ": Stream read error: "},
        {{u"inspect"_s, Path(u"broken.jsw"_s)},
         Path(u"broken.jsw"_s).toStdString() + ": Error (Stream read error: 4 bytes needed at offset 20, 0 left)"},
        {{u"inspect"_s, Path(u"broken.dat"_s)}, Path(u"broken.dat"_s).toStdString() + ": Stream read error: "},
        {{u"build-exe"_s, Path(u"player"_s), Path(u"broken.prj"_s), Path(u"game"_s)},
         Path(u"broken.prj"_s).toStdString() + ": Stream read error: "},
        {{u"build-exe"_s, Path(u"pipe"_s), Path(u"game.prj"_s), Path(u"game"_s)}, pipe + "\". It is not a regular file"},
        {{u"build-exe"_s, Path(u"player"_s), Path(u"game.prj"_s), Path(u"game"_s), u"--picture"_s, Path(u"scans.jpg"_s)},
         Path(u"scans.jpg"_s).toStdString() + ": JPEG error: the picture has more than 100 scans"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool(c.args);
        // The joined arguments label each case in failure output.
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(run.exitCode, 1) << what;
        EXPECT_TRUE(run.err.toStdString().find(c.message) != std::string::npos) << what << "\n" << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("QFSFileEngine")) << what; // no seek warnings from Qt
    }
    // No failing command left an output file.
    EXPECT_FALSE(QFile::exists(Path(u"out.prj"_s)));
    EXPECT_FALSE(QFile::exists(Path(u"game"_s)));
}
