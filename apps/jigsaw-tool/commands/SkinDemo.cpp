// jigsaw-tool skin-demo: draws a window with a caption and two buttons through the graphic
// engine and a skin, and saves the picture, to see a skin as the game shows it.
#include "ToolCommands.h"
#include "ToolSupport.h"

#include "gui/PzGR32GraphicEngine.h"
#include "skins/PzSkinEngine.h"

#include <QString>

#include <iostream>

namespace {

using graphics::TRect;

constexpr graphics::TPlatformColor kBlack = 0x000000, kWhite = 0xFFFFFF;

// A button as the drawn interface paints it: the frame, then the caption centred, 7 pixels down.
void DrawButton(gui::TPzCustomGraphicEngine& engine, const TRect& r, const std::string& skinName,
                const std::string& caption)
{
    engine.DrawSkinFrame(r, skinName, false);
    const int w = engine.TextWidth(caption);
    engine.DrawText((r.Right - r.Left - w) / 2 + r.Left + 1, r.Top + 7, kBlack, caption);
}

// A window as the drawn interface paints it: the frame, the caption in white over a dark
// shadow, and the close button at (width - 27, 4).
void DrawWindow(gui::TPzCustomGraphicEngine& engine, const TRect& r, const std::string& caption, bool closeHot)
{
    engine.DrawSkinFrame(r, "window", false);
    engine.DrawText(r.Left + 15, r.Top + 8, kBlack, caption);
    engine.DrawText(r.Left + 14, r.Top + 7, kWhite, caption);
    engine.DrawSkinPart(TRect::FromSize(r.Right - 27, r.Top + 4, 19, 19), "window_buttons", closeHot ? 2 : 0);
}

int RunSkinDemo(const std::vector<std::string>& args)
{
    std::string out, skinPath;
    int scale = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--skin") {
            skinPath = OptionValue(args, i);
        } else if (args[i] == "--scale") {
            const std::string& value = OptionValue(args, i);
            if (value != "1" && value != "2")
                throw UsageError{"--scale is 1 or 2"};
            scale = value == "2" ? 2 : 1;
        } else if (out.empty() && args[i].rfind("--", 0) != 0) {
            out = args[i];
        } else {
            throw UsageError{"unexpected argument " + args[i]};
        }
    }
    if (out.empty())
        throw UsageError{"no output file"};

    skins::CurrentSkinScope skinScope;
    skins::TPzCustomGamesSkin& skin = *skins::CurrentSkin();
    if (!skinPath.empty())
        skins::LoadSkinFile(skin, skinPath);
    else if (!skins::LoadDefaultSkin(skin))
        throw UsageError{std::string("no ") + skins::kDefaultSkinFileName + " beside the program; name one with --skin"};

    gui::CurrentGraphicEngineScope engineScope;
    gui::TPzCustomGraphicEngine& engine = *gui::CurrentGraphicEngine();
    engine.CreateSurface(nullptr);
    engine.SetSize(380, 270);
    engine.BeginUpdate();
    const TRect form = TRect::FromSize(40, 30, 300, 210); // the drawn window's default size
    DrawWindow(engine, form, "Vellacort Jigsaw", false);
    engine.DrawText(form.Left + 24, form.Top + 52, kBlack, "The puzzle is complete.");
    engine.DrawText(form.Left + 24, form.Top + 72, kBlack, "Play the next picture?");
    const int buttonTop = form.Bottom - 28 - 22;
    DrawButton(engine, TRect::FromSize(form.Right - 2 * 64 - 24 - 10, buttonTop, 64, 28), "@button_hot", "Next");
    DrawButton(engine, TRect::FromSize(form.Right - 64 - 24, buttonTop, 64, 28), "@button", "Close");
    engine.EndUpdate();

    graphics::TBitmap32 fallback;
    graphics::TBitmap32& shown = static_cast<gui::TPzGR32GraphicEngine&>(engine).GetSurfaceBitmap(fallback);
    graphics::TBitmap32 picture;
    if (scale == 1) {
        picture = shown;
    } else {
        picture.SetSize(shown.Width() * scale, shown.Height() * scale);
        shown.SetResampler(graphics::TResamplerKind::Nearest);
        shown.SetDrawMode(graphics::TDrawMode::Opaque);
        picture.Draw(picture.BoundsRect(), shown.BoundsRect(), shown);
    }
    WritePNG(picture, out);
    std::cout << out << ": " << picture.Width() << "x" << picture.Height() << "\n";
    return 0;
}

const RegisterToolCommand reg{{"skin-demo", "skin-demo OUT.png [--skin FILE] [--scale 2]",
                               "Draws a window with two buttons through the graphic engine and a skin "
                               "(the default skin unless one is named).",
                               RunSkinDemo}};

} // namespace
