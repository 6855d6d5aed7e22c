// The window styles with games made in the test: the skinned window (shape, background, image
// buttons, clocks, choosing another skin), the two full-screen styles and the banners.
#include "ShellFixture.h"

#include "app/PzCustomJigsawApplication.h"
#include "package/Banner.h"
#include "shell/Banners.h"
#include "shell/FullScreen.h"
#include "shell/GameSession.h"
#include "shell/ImageButton.h"
#include "shell/PlayAreaHost.h"
#include "shell/SkinnedWindow.h"
#include "shell/WindowStyles.h"
#include "shell/dialogs/FmCurtain.h"
#include "shell/dialogs/FrmSelectSkin.h"

#include <QBuffer>
#include <QListWidget>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

namespace {

using namespace shelltest;
using shell::TCommandDispatcher;
using shell::TfrmMain;
using shell::TImageButton;

// Opens the game window for the project file, shows it and waits until it is exposed, so later
// geometry, mask and pixel checks see a real window. It uses EXPECT_TRUE because gtest's fatal
// ASSERT macros need a function returning void.
std::unique_ptr<TfrmMain> OpenShown(const std::string& path)
{
    auto window = Open({path});
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// A skin picture: a coloured ellipse on black, so the window is round.
QImage SkinPicture(QColor colour, QSize size = QSize(300, 240))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    // With antialiasing off, the ellipse has no blended edge pixels, so each pixel is either black
    // or a drawn colour, and the mask check can compare against black exactly.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRect(QPoint(0, 0), size));
    // The darker rectangle fills the skins' play area (60, 50, 180, 130). darker(150) is still not
    // black, so these pixels stay inside the window shape.
    painter.fillRect(QRect(60, 50, 180, 130), colour.darker(150));
    return picture;
}

// Encodes the image as BMP file bytes in memory through a QBuffer; skins and banners take their
// picture data in this form.
std::vector<uint8_t> Bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return {bytes.begin(), bytes.end()};
}

// Builds width*height pixels of four bytes each, least significant byte first. For example,
// 0xFFC03020 gives 0x20, 0x30, 0xC0, 0xFF per pixel, and the face test expects to read it back as
// that same QRgb.
std::vector<uint8_t> Solid(int width, int height, uint32_t argb)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        for (int b = 0; b < 4; ++b)
            pixels.push_back(static_cast<uint8_t>(argb >> (8 * b)));
    return pixels;
}

// The three face colours differ in every channel, so one grabbed pixel tells which face is drawn.
constexpr uint32_t kNormal = 0xFFC03020, kHover = 0xFF20C030, kPressed = 0xFF2030C0;
// The clock rectangle is inside the ellipse and below the play area, which ends at y = 179, so the
// pixels around it come straight from the skin picture.
constexpr QRect kClock(110, 190, 80, 24);

// Two skins (orange and teal), a button that pauses, a transparent clock on the first skin
// and a coloured one on the second.
void SkinnedGame(package::TJigsawProject2& project)
{
    // The first test checks that style 19 with these skins gives a frameless window without status
    // bar or toolbar.
    project.WindowStyle = 19;
    for (int i = 0; i < 2; ++i) {
        package::TSkin& skin = project.Skins.emplace_back();
        skin.id = uint32_t(i + 1);
        // The second skin is 40 pixels wider (340 by 240), so a skin change shows in the window
        // size.
        skin.windowBitmap = Bmp(SkinPicture(i == 0 ? QColor(230, 140, 40) : QColor(40, 150, 150), QSize(300 + 40 * i, 240)));
        skin.buttonIds = {7};
        skin.playArea = {60, 50, 180, 130};
    }
    package::TSkinButton& button = project.SkinButtons.emplace_back();
    button.id = 7;
    button.left = 20;
    button.top = 105;
    button.width = 24;
    button.height = 16;
    // Images 0, 1 and 2 are the faces the button test reads back as normal, hover and pressed.
    button.images[0] = Solid(24, 16, kNormal);
    button.images[1] = Solid(24, 16, kHover);
    button.images[2] = Solid(24, 16, kPressed);
    button.commandId = package::Id(package::TCommandId::Pause);
    auto link = std::make_unique<package::TButtonLink>();
    link->buttonId = 7;
    project.ButtonLinks.push_back(std::move(link));
    for (int i = 0; i < 2; ++i) {
        package::TClock& clock = project.Clocks.emplace_back();
        // Clock i belongs to skin i + 1, at the same place on each skin.
        clock.id = uint32_t(i + 1);
        clock.skinId = uint32_t(i + 1);
        clock.left = kClock.left();
        clock.top = kClock.top();
        clock.width = kClock.width();
        clock.height = kClock.height();
        // Only the first clock is transparent. The second is filled with backgroundColor, stored
        // as 0x00BBGGRR, so 0x00204080 draws as qRgb(0x80, 0x40, 0x20): the colour the skin-change
        // test waits for.
        clock.transparent = i == 0;
        clock.backgroundColor = 0x00204080; // blue-green-red
        clock.font.name = "DejaVu Sans";
        clock.font.height = -14;
        clock.font.color = 0x00FFFFFF;
    }
}

// The size of the play area's back buffer, which the pieces are scattered over.
QSize BufferSize(TfrmMain& window)
{
    const graphics::TBitmap32& buffer = window.Engine().PaintBox()->Buffer();
    return {buffer.Width(), buffer.Height()};
}

QRgb FaceColour(TImageButton& button)
{
    // Renders the button into a pixmap and reads pixel (5, 5), which lies inside its 24 by 16
    // face.
    return button.grab().toImage().pixel(5, 5);
}

TEST(SkinnedWindow, ShapeBackgroundPlayAreaButtonsAndClocks)
{
    ShellEnvironment env;
    // The orange 300 by 240 skin is shown at start, so the test redraws the same picture to
    // compare against.
    auto window = OpenShown(env.WriteProject(SkinnedGame));
    const QImage picture = SkinPicture(QColor(230, 140, 40));
    EXPECT_FALSE(window->statusBar()->isVisible());
    EXPECT_FALSE(window->Toolbar().isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));

    // The window's shape is exactly the non-black part of the picture.
    const QRegion mask = window->mask();
    // Walks every pixel. ASSERT stops at the first mismatch and prints its x,y, instead of
    // reporting thousands of failures.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(mask.contains(QPoint(x, y)), (picture.pixel(x, y) & 0xFFFFFF) != 0) << x << "," << y;
    EXPECT_EQ(window->size(), picture.size());
    EXPECT_EQ(window->PlayArea().Picture().size(), picture.size());

    gui::TPzGR32GraphicEngine& engine = window->Engine();
    // The engine is not aligned to its parent; it sits exactly on the skin's playArea rectangle.
    EXPECT_EQ(engine.GetAlign(), platform::TAlign::None);
    EXPECT_EQ(QRect(engine.GetLeft(), engine.GetTop(), engine.GetWidth(), engine.GetHeight()), QRect(60, 50, 180, 130));

    // The button's three faces, and its click runs its command through the hook.
    ASSERT_EQ(window->Styles().Skin().ButtonCount(), 1);
    TImageButton& button = *window->Styles().Skin().Button(0);
    EXPECT_EQ(button.geometry(), QRect(20, 105, 24, 16));
    EXPECT_EQ(FaceColour(button), kNormal);
    QTest::mouseMove(&button, QPoint(5, 5));
    // The hover face depends on the mouse-enter event arriving, so the test waits up to two
    // seconds for it.
    ASSERT_TRUE(WaitFor([&] { return button.Face() == TImageButton::Hover; }, 2000));
    EXPECT_EQ(FaceColour(button), kHover);
    // The pressed face shows while the button is held. The command runs on release and pauses the
    // game.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(FaceColour(button), kPressed);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window->Application().RunState(), app::rsPaused);
    // A second full click runs Pause again, and the run state returns to running.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window->Application().RunState(), app::rsRunning);

    // The transparent clock shows the picture behind its digits.
    window->ShowClockText(QStringLiteral("01:23:45"));
    // Inside the clock rectangle, pixels still equal to the skin count as background and the rest
    // as digits. The loops are inclusive because QRect's right() and bottom() are the last pixels
    // (189 and 213).
    const QImage& drawn = window->PlayArea().Picture();
    int behind = 0, digits = 0;
    for (int y = kClock.top(); y <= kClock.bottom(); ++y)
        for (int x = kClock.left(); x <= kClock.right(); ++x)
            (drawn.pixel(x, y) == picture.pixel(x, y) ? behind : digits) += 1;
    // More than half of the 80 * 24 = 1920 pixels (over 960) must show the picture. The pixel just
    // left of the clock shows nothing is drawn outside it.
    EXPECT_GT(digits, 20);
    EXPECT_GT(behind, kClock.width() * kClock.height() / 2);
    EXPECT_EQ(drawn.pixel(kClock.left() - 1, kClock.top()), picture.pixel(kClock.left() - 1, kClock.top()));
}

TEST(SkinnedWindow, SelectSkinReshapesTheWindowAndKeepsTheGame)
{
    ShellEnvironment env;
    auto window = OpenShown(env.WriteProject([](package::TJigsawProject2& p) {
        SkinnedGame(p);
        p.StartSkinIndex = 9; // beyond the list: the first skin
    }));
    EXPECT_EQ(window->size(), QSize(300, 240));
    // Keeping the board pointer shows that the skin change keeps the same board rather than
    // starting a new game.
    gui::TPzJigsawBoard* board = window->Application().Board();

    // Answers the select-skin dialog once it is modal: it must be a TfrmSelectSkin, its second row
    // is chosen and OK is clicked.
    ModalAnswers answers({[](QWidget* modal) {
        auto* dialog = qobject_cast<shell::TfrmSelectSkin*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->ListBox1()->setCurrentRow(1);
        Click(QStringLiteral("OK"))(modal);
    }});
    RunCommand(package::Id(package::TCommandId::SelectSkin));
    ASSERT_TRUE(answers.AllAnswered()) << answers.Seen();
    // (330, 120) lies inside the second skin's ellipse, which is centred at x = 170 with radius
    // 170, and beyond the first skin's 300-wide window.
    EXPECT_EQ(window->size(), QSize(340, 240));
    EXPECT_TRUE(window->mask().contains(QPoint(330, 120)));
    EXPECT_EQ(window->Project()->StartSkinIndex, 1);
    EXPECT_EQ(window->Application().Board(), board);
    EXPECT_EQ(window->Application().RunState(), app::rsRunning);

    // The game clock goes on drawing on the second skin's clock, filled with its colour.
    const auto clockDrawn = [&] {
        // Samples (111, 191), just inside the clock. It takes the second clock's background colour
        // only once the clock is drawn on the new skin.
        return window->PlayArea().Picture().pixel(kClock.left() + 1, kClock.top() + 1) == qRgb(0x80, 0x40, 0x20);
    };
    // Right after the change the pixel is not yet the clock colour; a later clock update paints it
    // within three seconds.
    EXPECT_FALSE(clockDrawn());
    EXPECT_TRUE(WaitFor(clockDrawn, 3000));
}

TEST(FullScreen, TheSlidingToolbarFollowsThePointersRestsAtTheTop)
{
    ShellEnvironment env;
    auto window = OpenShown(env.WriteProject([](package::TJigsawProject2& p) { p.WindowStyle = 50; }));
    app::TPzJigsawApplication& application = window->Application();
    QToolBar& toolbar = window->Toolbar();
    shell::TfmCurtain& curtain = window->Curtain();
    EXPECT_FALSE(window->statusBar()->isVisible());
    EXPECT_EQ(window->geometry(), window->screen()->geometry());
    EXPECT_EQ(toolbar.parentWidget(), &window->PlayArea());
    EXPECT_FALSE(toolbar.isVisible());

    // Sends command 512 with x = 200 and the given y, held in local int32_t variables.
    const auto pointerAt = [&](int y) {
        int32_t x = 200, q = y;
        application.HandleCommand(512, x, q);
    };
    // Calls Tick directly instead of waiting on timers, so the test decides exactly when the
    // countdown runs out.
    const auto tick = [&](int ticks) {
        for (int i = 0; i < ticks; ++i)
            application.Tick();
    };
    // At y = 10, the toolbar is still hidden after kTicks - 1 ticks. The next tick shows it at the
    // play area's top left, at full width, and starts the curtain in Reveal mode.
    pointerAt(10);
    tick(app::TCurtainCountdown::kTicks - 1);
    EXPECT_FALSE(toolbar.isVisible()) << "not before half a second";
    tick(1);
    EXPECT_TRUE(toolbar.isVisible());
    EXPECT_EQ(toolbar.geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(toolbar.width(), window->PlayArea().width());
    EXPECT_TRUE(curtain.Running());
    EXPECT_EQ(curtain.Mode(), shell::TfmCurtain::Reveal);
    // Runs the fade to its end by hand; a revealed toolbar stays shown.
    while (curtain.Running())
        curtain.FadeStep();
    EXPECT_TRUE(toolbar.isVisible());

    // At y = 300 the same kTicks delay starts a Cover fade, and the toolbar is hidden only once
    // that fade has finished.
    pointerAt(300);
    tick(app::TCurtainCountdown::kTicks - 1);
    EXPECT_FALSE(curtain.Running()) << "not before half a second";
    tick(1);
    EXPECT_EQ(curtain.Mode(), shell::TfmCurtain::Cover);
    EXPECT_TRUE(toolbar.isVisible()) << "hidden only when the curtain has covered it";
    while (curtain.Running())
        curtain.FadeStep();
    EXPECT_FALSE(toolbar.isVisible());
}

TEST(FullScreen, TheToolbarOfStyle49CarriesTheClock)
{
    ShellEnvironment env;
    auto window = OpenShown(env.WriteProject([](package::TJigsawProject2& p) { p.WindowStyle = 49; }));
    EXPECT_FALSE(window->statusBar()->isVisible());
    EXPECT_TRUE(window->Toolbar().isVisible());
    EXPECT_EQ(BufferSize(*window), window->PlayArea().size());
    EXPECT_EQ(window->geometry(), window->screen()->geometry());
    QAction* clock = window->Styles().FullScreen().ClockItem();
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(window->Toolbar().actions().contains(clock));
    // 3725 seconds is 1 h 2 min 5 s, so the clock reads 01:02:05. Calling ClockHandler directly
    // updates the text without waiting for the clock timer.
    window->Application().SetGameTime(3725);
    window->Session().ClockHandler();
    EXPECT_EQ(clock->text(), QStringLiteral("01:02:05"));
    EXPECT_FALSE(window->Application().Curtain().OnShow);
}

std::vector<uint8_t> Jpeg(QColor colour, int width, int height)
{
    graphics::TBitmap32 bitmap(width, height);
    bitmap.Clear(colour.rgba());
    return graphics::EncodeJPEG(bitmap);
}

TEST(Banners, RotateInThePanelWithHintsCursorsAndClicks)
{
    ShellEnvironment env;
    auto window = OpenShown(env.WriteProject([](package::TJigsawProject2& p) {
        // Style 21 shows the banner panel. Both banners, with 3000 ms intervals, rotate through
        // one image.
        p.WindowStyle = 21;
        package::TBanner& first = p.Banners.NewBanner();
        first.SetData(Jpeg(Qt::red, 200, 40), package::TTypeData::tdJPG);
        first.SetURL("https://example.org/");
        first.SetEventID(package::Id(package::TCommandId::Pause));
        first.SetInterval(3000);
        package::TBanner& second = p.Banners.NewBanner();
        second.SetData(Bmp(SkinPicture(Qt::blue, QSize(160, 50))), package::TTypeData::tdBMP);
        second.SetInterval(3000);
    }));
    shell::TBannerPlaces& banners = window->Banners();
    EXPECT_TRUE(banners.Panel().isVisible());
    EXPECT_EQ(BufferSize(*window), window->PlayArea().size()) << "the pieces lie below the panel";
    EXPECT_EQ(window->Styles().Theme(), QStringLiteral("Stripes"));
    // The JPEG banner, which has a URL and the Pause event, is shown first.
    ASSERT_EQ(banners.ImageCount(), 1);
    shell::TBannerImage& image = banners.Image(0);
    EXPECT_EQ(banners.Panel().height(), 54); // the tallest banner and 4
    // A banner with a URL gets a "Visit" tooltip and a pointing-hand cursor, and a click runs its
    // event. Resume undoes the pause for the second half.
    EXPECT_EQ(image.toolTip(), QStringLiteral("Visit https://example.org/"));
    EXPECT_EQ(image.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(qRed(image.pixmap().toImage().pixel(5, 5)), 254);
    QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window->Application().RunState(), app::rsPaused);
    window->Application().Resume();

    // Ticking the switcher by hand moves to the 160 by 50 BMP banner. With no URL or event, it has
    // no tooltip, an arrow cursor, and a click leaves the game running.
    banners.Switcher(0).Tick();
    EXPECT_EQ(image.pixmap().size(), QSize(160, 50));
    EXPECT_TRUE(image.toolTip().isEmpty());
    EXPECT_EQ(image.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(80, 25));
    EXPECT_EQ(window->Application().RunState(), app::rsRunning);
}

TEST(Banners, OnTheSkinTheyStandWhereTheirContainerSays)
{
    ShellEnvironment env;
    auto window = OpenShown(env.WriteProject([](package::TJigsawProject2& p) {
        SkinnedGame(p);
        package::TBanner& banner = p.Banners.NewBanner();
        banner.SetData(Jpeg(Qt::green, 60, 20), package::TTypeData::tdJPG);
        package::TBannerContainer& onSkin = p.Containers.NewContainer();
        // The container for skin 1, the skin shown at start, puts the banner at (120, 15) on the
        // play area. The skin 2 container adds the same banner but yields no second image.
        onSkin.SetSkinID(1);
        onSkin.SetPosition(120, 15);
        onSkin.Add(banner);
        package::TBannerContainer& elsewhere = p.Containers.NewContainer();
        elsewhere.SetSkinID(2);
        elsewhere.Add(banner);
    }));
    shell::TBannerPlaces& banners = window->Banners();
    // On a skin the panel stays hidden; the image takes the container's position and the banner's
    // own 60 by 20 size.
    EXPECT_FALSE(banners.Panel().isVisible());
    ASSERT_EQ(banners.ImageCount(), 1);
    EXPECT_EQ(banners.Image(0).parentWidget(), &window->PlayArea());
    EXPECT_EQ(banners.Image(0).geometry(), QRect(120, 15, 60, 20));
}

} // namespace
