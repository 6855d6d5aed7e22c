/*
 * Dresses the main window in a project skin and takes it off again. ApplySkin hides the status bar
 * and toolbar, makes the window frameless, and uses the skin's BMP picture as background, fixed
 * size and window mask. It then places the board engine and builds image buttons and clock
 * displays from the project's records. Buttons are held through QPointer holders and deleted by
 * ClearButtons, which Clear and the destructor call; each holder owns the script item its click
 * runs. DrawClocks paints into the play area's picture itself, so each redraw first restores the
 * clock's saved background.
 */
#include "shell/SkinnedWindow.h"

#include "app/PzCustomJigsawApplication.h"
#include "graphics/PlatformColor.h"
#include "gui/PzGR32GraphicEngine.h"
#include "package/CommandId.h"
#include "package/JigsawProject2.h"
#include "shell/ImageButton.h"
#include "shell/Banners.h"
#include "shell/PlayAreaHost.h"
#include "shell/WindowStyles.h"

#include <QFontMetrics>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

namespace shell {

namespace {

QColor ColorOf(int32_t platformColor)
{
    return QColor::fromRgba(graphics::Color32FromPlatform(static_cast<graphics::TPlatformColor>(platformColor)));
}

QFont FontOf(const package::TClockFont& record)
{
    QFont font(QString::fromStdString(record.name));
    // A positive size is in points; otherwise a nonzero height, taken as its absolute value, is in
    // pixels, so -12 and 12 both give 12 pixels.
    if (record.size > 0)
        font.setPointSize(record.size);
    else if (record.height != 0)
        font.setPixelSize(std::abs(record.height));
    font.setBold(record.style & 1);
    font.setItalic(record.style & 2);
    font.setUnderline(record.style & 4);
    font.setStrikeOut(record.style & 8);
    return font;
}

} // namespace

QRegion SkinRegion(const QImage& picture)
{
    // Converting to RGB32 drops alpha, so only colour decides; pure black (all RGB bits zero) lies
    // outside the shape.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QRegion region;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int x = 0;
        // Each row is split into runs: for a row black, red, red, black, red, the region gains a
        // 2-pixel rectangle at x 1 and a 1-pixel one at x 4.
        while (x < rgb.width()) {
            while (x < rgb.width() && (row[x] & 0xFFFFFF) == 0)
                ++x;
            const int x0 = x;
            while (x < rgb.width() && (row[x] & 0xFFFFFF) != 0)
                ++x;
            if (x > x0)
                region += QRect(x0, y, x - x0, 1);
        }
    }
    return region;
}

TSkinnedWindow::TSkinnedWindow(const TWindowParts& parts, TBannerPlaces& banners) : parts_(parts), banners_(banners) {}

TSkinnedWindow::~TSkinnedWindow()
{
    ClearButtons();
}

bool TSkinnedWindow::ApplySkin(int index)
{
    package::TJigsawProject2& project = parts_.Project();
    if (project.Skins.empty())
        return false;
    // An out-of-range index falls back to skin 0, e.g. 5 with three skins.
    if (index < 0 || index >= static_cast<int>(project.Skins.size()))
        index = 0;
    const package::TSkin& skin = project.Skins[size_t(index)];
    if (skin.windowStyle != 19)
        return false;

    parts_.window.statusBar()->hide();
    banners_.Show(skin.id);
    parts_.toolbar.hide();
    SetFrameless(parts_.window, true);

    QImage picture;
    // If the picture fails to load, the window keeps its current size and has no mask, yet stays
    // frameless.
    if (!skin.windowBitmap.empty() && picture.loadFromData(skin.windowBitmap.data(), int(skin.windowBitmap.size()), "BMP")) {
        parts_.playArea.SetPicture(picture);
        parts_.playArea.setFixedSize(picture.size());
        parts_.window.setFixedSize(picture.size());
        parts_.window.setMask(SkinRegion(picture));
    }
    // A zero width or height leaves the engine's alignment, position and size as they were.
    if (skin.playArea.width != 0 && skin.playArea.height != 0) {
        gui::TPzGR32GraphicEngine& engine = parts_.engine;
        engine.SetAlign(platform::TAlign::None);
        engine.SetPosition(skin.playArea.left, skin.playArea.top);
        engine.SetSize(skin.playArea.width, skin.playArea.height);
    }
    CreateButtons(project, skin.buttonIds);
    CreateClocks(project, skin.id);
    return true;
}

void TSkinnedWindow::Clear()
{
    ClearButtons();
    clocks_.clear();
    parts_.window.clearMask();
    parts_.window.setMinimumSize(0, 0);
    parts_.window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    parts_.playArea.setMinimumSize(0, 0);
    parts_.playArea.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    parts_.playArea.SetPicture({});
}

void TSkinnedWindow::ClearButtons()
{
    // QPointer reads null if Qt already deleted the button with its parent, and deleting null does
    // nothing.
    for (TButtonHolder& holder : buttons_)
        delete holder.button.data();
    buttons_.clear();
}

void TSkinnedWindow::CreateButtons(const package::TJigsawProject2& project, const std::vector<uint32_t>& ids)
{
    ClearButtons();
    for (const package::TSkinButton& record : project.SkinButtons) {
        // Buttons are made in the project's SkinButtons order, one per matching id, so an id
        // listed twice makes two buttons.
        for (uint32_t id : ids) {
            if (id != record.id)
                continue;
            auto* button = new TImageButton(&parts_.playArea);
            button->setGeometry(record.left, record.top, record.width, record.height);
            // The record's first three images, each read as raw pixels of the button's own size.
            button->SetImages(RawPixelImage(record.images[0], record.width, record.height),
                              RawPixelImage(record.images[1], record.width, record.height),
                              RawPixelImage(record.images[2], record.width, record.height));
            button->show();
            button->raise();
            // emplace_back may move earlier holders, but each script lives on the heap through
            // unique_ptr, so references captured by earlier click handlers stay valid.
            TButtonHolder& holder = buttons_.emplace_back();
            holder.buttonId = record.id;
            holder.commandId = record.commandId;
            holder.button = button;
            holder.script = std::make_unique<package::TScriptItem>();
            Wire(holder);
        }
    }
}

void TSkinnedWindow::Wire(TButtonHolder& holder)
{
    const package::TButtonLink* link = nullptr;
    // The last link with the button's id wins; a button without a link shows but does nothing when
    // clicked.
    for (const auto& candidate : parts_.Project().ButtonLinks)
        if (candidate->buttonId == holder.buttonId)
            link = candidate.get();
    if (!link)
        return;
    package::TScriptItem& script = *holder.script;
    script.Assign(link->script);
    script.SetID(holder.commandId);
    script.SetActualSender(holder.button);
    const TWindowParts::TRunCommand& run = parts_.runCommand;
    const int32_t command = holder.commandId;
    // run is captured by reference into parts_, which must outlive the button.
    QObject::connect(holder.button, &QAbstractButton::clicked, holder.button, [&run, &script, command] {
        // These reach the command table directly, leaving a page that is up as it is; all
        // others go through the hook.
        using package::TCommandId;
        switch (static_cast<TCommandId>(command)) {
        case TCommandId::OpenGame:
        case TCommandId::SelectSkin:
        case TCommandId::PlayPicture:
        case TCommandId::NewGame:
        case TCommandId::Difficulty: run(script.ActualSender(), command, script.Parameter()); break;
        default: script.Execute(); break;
        }
    });
}

void TSkinnedWindow::CreateClocks(const package::TJigsawProject2& project, uint32_t skinId)
{
    clocks_.clear();
    const QImage& picture = parts_.playArea.Picture();
    for (const package::TClock& record : project.Clocks) {
        if (record.skinId != skinId || record.width <= 0 || record.height <= 0)
            continue;
        TClockHolder& clock = clocks_.emplace_back();
        clock.id = record.id;
        clock.x = record.left;
        clock.y = record.top;
        clock.font = FontOf(record.font);
        clock.color = ColorOf(record.font.color);
        const QRect area(record.left, record.top, record.width, record.height);
        // Transparent clocks keep the skin pixels beneath them, copied right after ApplySkin set
        // the picture and before any text is drawn; other clocks get a solid fill.
        if (record.transparent && !picture.isNull()) {
            clock.background = picture.copy(area);
        } else {
            clock.background = QImage(area.size(), QImage::Format_RGB32);
            clock.background.fill(ColorOf(record.backgroundColor));
        }
    }
}

void TSkinnedWindow::DrawClocks(const QString& text)
{
    if (clocks_.empty())
        return;
    QImage& picture = parts_.playArea.Picture();
    if (picture.isNull())
        return;
    {
        QPainter painter(&picture);
        for (const TClockHolder& clock : clocks_) {
            painter.drawImage(clock.x, clock.y, clock.background);
            painter.setFont(clock.font);
            painter.setPen(clock.color);
            // Centred on the widest text, so the digits keep their place as they change.
            const QFontMetrics metrics(clock.font);
            // For a 60-pixel-wide clock whose "88:88:88" measures 50 pixels, the text starts 5
            // pixels in.
            const int left = clock.x + (clock.background.width() - metrics.horizontalAdvance(QStringLiteral("88:88:88"))) / 2;
            const int top = clock.y + (clock.background.height() - metrics.height()) / 2;
            // The clip keeps text wider than the sample inside the clock's area.
            painter.setClipRect(clock.x, clock.y, clock.background.width(), clock.background.height());
            painter.drawText(left, top + metrics.ascent(), text);
        }
    }
    parts_.playArea.update();
}

} // namespace shell
