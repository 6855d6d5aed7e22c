#pragma once

#include "gui/PzGraphicEngine.h"

#include <memory>

namespace gui {

// The engine over a 32-bit back buffer shown by a paint box (or kept off screen when the
// surface has no parent widget).
class TPzGR32GraphicEngine : public TPzCustomGraphicEngine {
public:
    TPzGR32GraphicEngine();
    ~TPzGR32GraphicEngine() override;

    // The surface, none before CreateSurface and after DestroySurface.
    platform::TPzSurface* PaintBox() const { return paintBox_.get(); }
    // The back buffer when the surface exists, otherwise fallback. The board draws its
    // pieces straight into it.
    graphics::TBitmap32& GetSurfaceBitmap(graphics::TBitmap32& fallback);

    int GetHeight() override;
    int GetWidth() override;
    int GetLeft() override;
    int GetTop() override;
    platform::TAlign GetAlign() override;
    void SetAlign(platform::TAlign value) override;
    void SetPopupMenu(QObject* menu) override;
    int GetClientHeight() override;
    int GetClientWidth() override;
    void SetClientHeight(int value) override;
    void SetClientWidth(int value) override;
    void Invalidate() override;
    void CreateSurface(QObject* parent) override;
    void DestroySurface() override;
    void SetSize(int width, int height) override;
    void SetPosition(int left, int top) override;
    void Clear(graphics::TPlatformColor color) override;
    void DrawSkinFrame(const graphics::TRect& rect, const std::string& skinName, bool shadow) override;
    void DrawSkinPart(const graphics::TRect& rect, const std::string& skinName, int partIndex) override;
    void DrawText(int x, int y, graphics::TPlatformColor color, const std::string& text) override;
    void DrawBitmap(const graphics::TRect& dstRect, const graphics::TRect& srcRect,
                    const graphics::TBitmap32& bitmap) override;
    void DrawBox(const graphics::TRect& rect, graphics::TPlatformColor color, uint8_t alpha) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    bool SetClipRect(const graphics::TRect& rect) override;
    void ResetClipRect() override;
    std::optional<graphics::TRect> ClipRect() const override;

private:
    // The surface for an operation that needs it; raises EGraphicEngineError without one.
    platform::TPzSurface& Surface();

    std::unique_ptr<platform::TPzSurface> paintBox_;
};

// Creates the program's engine and makes it CurrentGraphicEngine for its lifetime.
class CurrentGraphicEngineScope {
public:
    CurrentGraphicEngineScope();
    ~CurrentGraphicEngineScope();
    CurrentGraphicEngineScope(const CurrentGraphicEngineScope&) = delete;
    CurrentGraphicEngineScope& operator=(const CurrentGraphicEngineScope&) = delete;

    TPzGR32GraphicEngine& Engine() { return *engine_; }

private:
    std::unique_ptr<TPzGR32GraphicEngine> engine_;
};

} // namespace gui
