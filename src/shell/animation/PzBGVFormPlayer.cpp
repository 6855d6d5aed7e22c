/*
 * Shows a BGV document in a frameless, always-on-top window. The base player draws frames into
 * image_, each frame is premultiplied into windowBitmap_, masked when the window system cannot
 * blend, and painted by the inner form. Keys, clicks and closing the window come back to the
 * player. Stop hides the window and ends a PlayModal wait, which runs its own event loop until
 * then.
 */
#include "shell/animation/PzBGVFormPlayer.h"

#include "platform/PzPaintBox.h"
#include "shell/animation/AlphaWindow.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace shell {

// The player's window: paints the premultiplied picture and hands keys and clicks back.
class TPzBGVFormPlayer::TForm : public QWidget {
public:
    explicit TForm(TPzBGVFormPlayer& player)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        , player_(player)
    {
        setObjectName(QStringLiteral("BGVForm"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Source mode replaces the window's pixels with the picture's, alpha included, instead of
        // blending them over what was painted before.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (player_.ShapedByMask())
            painter.fillRect(rect(), Qt::black);
        painter.drawImage(0, 0, player_.WindowBitmap());
    }
    void keyPressEvent(QKeyEvent* event) override { player_.FormKeyDown(platform::VirtualKeyOf(event->key())); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release counts only inside the window, so a press dragged off it does not stop the
        // player.
        if (rect().contains(event->position().toPoint()))
            player_.ImageClick();
    }
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        // Closing from the window manager also goes through Stop, so a modal wait ends.
        player_.Stop();
    }

private:
    TPzBGVFormPlayer& player_;
};

namespace {
constexpr uint16_t kEscapeKey = 27;
}

TPzBGVFormPlayer::TPzBGVFormPlayer()
    : form_(std::make_unique<TForm>(*this))
{
    SetCanvas(&image_);
    SetShapedByMask(!alpha_window::WindowSystemBlends());
}

TPzBGVFormPlayer::~TPzBGVFormPlayer()
{
    if (modalLoop_)
        modalLoop_->quit();
}

QWidget* TPzBGVFormPlayer::Form() const
{
    return form_.get();
}

void TPzBGVFormPlayer::SetShapedByMask(bool shaped)
{
    shapedByMask_ = shaped;
    form_->setAttribute(Qt::WA_TranslucentBackground, !shaped);
    if (!shaped)
        form_->clearMask();
}

void TPzBGVFormPlayer::RenderFrame()
{
    bgv::TPzBGVPlayer::RenderFrame();
    UpdateWindow();
}

void TPzBGVFormPlayer::UpdateWindow()
{
    frameShown_ = true;
    // The mask is rebuilt from each new frame, since the picture's outline can change between
    // frames.
    alpha_window::Premultiply(image_, windowBitmap_);
    if (shapedByMask_)
        form_->setMask(alpha_window::MaskFromAlpha(windowBitmap_));
    form_->repaint();
}

void TPzBGVFormPlayer::Play()
{
    // Reset so Play can tell whether the base player rendered a frame.
    frameShown_ = false;
    // No window is larger than the screen, nor its picture.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetCanvasLimit(screen->geometry().width(), screen->geometry().height());
    bgv::TPzBGVPlayer::Play();
    if (!Document() || image_.Empty())
        return;
    // A document without a show-frame item still shows its (transparent) picture.
    if (!frameShown_)
        UpdateWindow();
    form_->resize(image_.Width(), image_.Height());
    // Centred on the primary screen, the same screen that limited the canvas.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        form_->move(area.center() - QPoint(image_.Width() / 2, image_.Height() / 2));
    }
    form_->show();
    form_->raise();
}

void TPzBGVFormPlayer::Stop()
{
    form_->hide();
    if (modalLoop_)
        modalLoop_->quit();
}

void TPzBGVFormPlayer::FormKeyDown(uint16_t key)
{
    if (key == kEscapeKey && closable_)
        Stop();
}

void TPzBGVFormPlayer::ImageClick()
{
    if (closable_)
        Stop();
}

void TPzBGVFormPlayer::PlayModal()
{
    SetClosable(true);
    form_->setWindowModality(Qt::ApplicationModal);
    Play();
    // Play shows nothing without a document or picture, and then there is nothing to wait for.
    if (form_->isVisible()) {
        form_->activateWindow();
        form_->setFocus();
        QEventLoop loop;
        modalLoop_ = &loop;
        // Stop, the destructor or closing the window quits this loop; modalLoop_ points at it only
        // while it runs.
        loop.exec();
        modalLoop_ = nullptr;
    }
    form_->setWindowModality(Qt::NonModal);
}

} // namespace shell
