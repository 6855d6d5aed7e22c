// Writes the project file of a built-in demo game:
//     make_demo_game PHOTO_FOLDER TEMPLATE_LIBRARY VERSION OUT.prj [nature|skinned|fullscreen|themed]
// The nature game is a themed window with toolbar and popup menus; the others show the other
// window styles: a skinned window, full screen with a sliding toolbar, and a striped themed
// window with banners and a count-down.
// Everything in it is made here: converted photographs, drawn wallpapers, icon and
// animations, synthesized sounds and music, and the menus.
#include "DemoContent.h"

#include "graphics/Bitmap32.h"
#include "graphics/JpegCodec.h"
#include "package/JigsawProject2.h"
#include "rtl/MemoryStream.h"
#include "rtl/SafeFile.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

void Configure(package::TJigsawProject2& project)
{
    using Project = package::TJigsawProject2;
    // Texts of the package are 8-bit Latin-1, so a plain hyphen rather than a dash.
    project.Title.text = "Vellacort Jigsaw - Nature";
    project.WindowStyle = 20;  // a themed window with toolbar and status bar
    project.PictureOrder = 0;  // the player chooses, with previews
    project.CountDown = 0;     // the clock counts up
    project.TimeLimit = 0;
    project.RotationOff = 0;   // pieces come turned
    // High scores on (bit 0 clear), entered on the game's own page; the ghost picture hidden
    // at start (its command shows it), the preview window shown.
    project.OptionFlags = Project::kPreviewAtStart;
    project.HighscoreEntryPage = {1, 0, "entry.html", 520, 300};
    // The welcome page (beside the game executable) greets the player at start.
    package::TScriptItem& welcome = project.StartupAction.AddScript();
    welcome.SetID(13);
    package::AddText(welcome, "welcome.html");
}

// The other window styles; they play fewer photographs.
void ConfigureVariant(package::TJigsawProject2& project, const std::string& variant)
{
    if (variant != "nature")
        project.PictureOrder = 1; // one photograph after the other, no chooser
    if (variant == "skinned") {
        project.Title.text = "Vellacort Jigsaw - Skinned";
        project.WindowStyle = 19;
        demo::AddSkins(project);
    } else if (variant == "fullscreen") {
        project.Title.text = "Vellacort Jigsaw - Full Screen";
        project.WindowStyle = 50;
    } else if (variant == "themed") {
        project.Title.text = "Vellacort Jigsaw - Against the Clock";
        project.WindowStyle = 21;
        project.CountDown = 1;
        project.TimeLimit = 20 * 60;
        demo::AddPanelBanners(project);
    } else if (variant != "nature") {
        throw std::runtime_error("unknown demo game " + variant);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // fonts for the animations' text
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: make_demo_game PHOTO_FOLDER TEMPLATE_LIBRARY VERSION OUT.prj [VARIANT]\n");
        return 2;
    }
    try {
        package::TJigsawProject2 project;
        project.TemplateLibraryPath = argv[2];
        const std::string variant = argc == 6 ? argv[5] : "nature";
        Configure(project);
        ConfigureVariant(project, variant);
        demo::AddPuzzlePictures(project, argv[1], variant == "nature" ? demo::kMaxPictures : 4);
        demo::AddWallpapers(project);
        demo::AddSounds(project);
        demo::AddMenus(project, variant == "skinned");
        project.Icon = demo::DrawIcon();
        const package::TBMPData& first = project.Pictures.front();
        const QImage photo = graphics::DecodeJPEG(first.data).AsImage().copy();
        demo::AddAnimations(project, photo, argv[3]);

        rtl::TMemoryStream stream;
        project.SaveToStream(stream);
        rtl::WriteFileReplacing(argv[4], stream.Bytes());
        std::printf("%s: %zu bytes, %d pictures, %d wallpapers, %zu sounds\n", argv[4],
                    static_cast<size_t>(stream.Size()), project.PuzzlePictureCount(),
                    project.WallpaperCount(), project.Sounds.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_demo_game: %s\n", e.what());
        return 1;
    }
    return 0;
}
