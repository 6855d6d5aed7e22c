/*
 * Runs a timed opacity fade over a frameless, always-on-top picture window. Start sets the first
 * alpha for the mode, enables the timer and shows the window. On each tick, FadeStep moves alpha
 * by kStep until the next step would pass the end, then stops the timer, closes the window and
 * emits Finished.
 */
#include "shell/dialogs/FmCurtain.h"

#include "services/PzThreadTimer.h"

#include <QPainter>

namespace shell {

TfmCurtain::TfmCurtain(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , timer_(std::make_unique<services::TPzThreadTimer>())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The curtain only hides what is behind it; clicks belong to the window underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_->SetInterval(kIntervalMs);
    // Each tick of timer_ runs one FadeStep.
    timer_->OnTimer = [this](services::TPzCustomThreadTimer*) { FadeStep(); };
}

TfmCurtain::~TfmCurtain() = default;

bool TfmCurtain::Running() const
{
    return timer_->Enabled();
}

void TfmCurtain::SetImage(const graphics::TBitmap32& bitmap)
{
    image_ = bitmap.AsImage().copy();
    resize(bitmap.Width(), bitmap.Height());
    update();
}

void TfmCurtain::Start()
{
    // Starting one short of an end lets the first tick take a step. Reveal runs 254, 234, … 14 and
    // ends when 14 > kStep fails. Cover runs 1, 21, … 241 and ends when 241 < 235 fails.
    alpha_ = mode_ == Reveal ? 254 : 1;
    ApplyAlpha();
    timer_->SetEnabled(true);
    show();
}

void TfmCurtain::FadeStep()
{
    if (mode_ == Reveal && alpha_ > kStep) {
        alpha_ -= kStep;
    } else if (mode_ == Cover && alpha_ < 255 - kStep) {
        alpha_ += kStep;
    } else {
        timer_->SetEnabled(false);
        close();
        Q_EMIT Finished();
        return;
    }
    ApplyAlpha();
}

void TfmCurtain::ApplyAlpha()
{
    setWindowOpacity(alpha_ / 255.0);
}

void TfmCurtain::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

} // namespace shell
