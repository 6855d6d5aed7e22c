#pragma once

#include "bgv/PzBGVPlayer.h"
#include "graphics/Bitmap32.h"

#include <QImage>

#include <cstdint>
#include <memory>

class QEventLoop;
class QWidget;

namespace shell {

// Plays a BGV document in a borderless top-level window with per-pixel transparency, so a
// splash or about picture can have any outline. Where the window system cannot blend, the
// window is cut to the picture's non-transparent pixels instead.
class TPzBGVFormPlayer : public bgv::TPzBGVPlayer {
public:
    TPzBGVFormPlayer();
    ~TPzBGVFormPlayer() override;

    QWidget* Form() const;
    // Whether Escape and clicks stop the player (the about animation); false at creation.
    bool Closable() const { return closable_; }
    void SetClosable(bool closable) { closable_ = closable; }
    // Whether the window is shaped by a mask instead of blended; follows the window system.
    bool ShapedByMask() const { return shapedByMask_; }
    void SetShapedByMask(bool shaped);
    // The premultiplied picture last handed to the window.
    const QImage& WindowBitmap() const { return windowBitmap_; }

    // The document drawn, then handed to the window.
    void RenderFrame() override;
    // Sizes the window to the document, centres it on the screen and shows it with the
    // document's frames. Nothing is shown without a document or with an empty picture.
    void Play() override;
    // Closes the window.
    void Stop() override;
    virtual void FormKeyDown(uint16_t key);
    virtual void ImageClick();

    // Plays closable and application-modal, and returns once the player has been stopped.
    void PlayModal();

private:
    class TForm;

    void UpdateWindow();

    graphics::TBitmap32 image_; // the picture the frames are drawn into
    QImage windowBitmap_;
    std::unique_ptr<TForm> form_;
    bool closable_ = false;
    bool shapedByMask_ = false;
    bool frameShown_ = false;
    QEventLoop* modalLoop_ = nullptr; // while PlayModal waits
};

} // namespace shell
