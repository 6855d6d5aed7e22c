#pragma once

// A puzzle application set up the way the main window drives it: an off-screen play area, a
// project carrying the build's template library, and a picture made by code.

#include "app/PzCustomJigsawApplication.h"
#include "graphics/Bitmap32.h"
#include "gui/PzGR32GraphicEngine.h"
#include "package/JigsawProject2.h"
#include "rtl/FileStream.h"
#include "services/PzFunc.h"

#include <QObject>

#include <memory>

namespace apptest {

constexpr int kAreaWidth = 800;
constexpr int kAreaHeight = 600;

// A picture with a different colour at every pixel, so pieces can be told apart.
inline graphics::TBitmap32 GradientPicture(int width, int height)
{
    graphics::TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Bits()[y * width + x] =
                0xFF000000u | (uint32_t(x * 255 / width) << 16) | (uint32_t(y * 255 / height) << 8) | 0x40u;
    return picture;
}

inline package::TBytes TemplateLibrary()
{
    rtl::TFileStream file(JIGSAW_TEMPLATES, rtl::TFileStream::Mode::Read);
    package::TBytes bytes(static_cast<size_t>(file.Size()));
    file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

class JigsawFixture {
public:
    JigsawFixture()
    {
        engine_.Engine().CreateSurface(nullptr);
        engine_.Engine().SetSize(kAreaWidth, kAreaHeight);
        project.CuttingTemplates = TemplateLibrary();
        project.OptionFlags = 0;
        services::StandardFunc().RandomSource().SetSeed(7);
    }

    // Binds the project (once) and starts a game of the picture at a difficulty.
    void Start(const graphics::TBitmap32& picture, uint8_t difficulty)
    {
        if (!app.ClientArea()) {
            app.SetClientArea(engine_.Engine().PaintBox());
            app.SetOwnerWindow(&owner_);
            app.BindProject(&project);
        }
        app.Picture() = picture;
        app.SetDifficultyClass(difficulty);
        app.Prepare();
        app.Run();
    }

private:
    // Made first, freed last: the application hooks the surface and plays for the owner.
    gui::CurrentGraphicEngineScope engine_;
    QObject owner_;

public:
    package::TJigsawProject2 project;
    app::TPzJigsawApplication app;
};

} // namespace apptest
