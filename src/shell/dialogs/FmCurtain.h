#pragma once

#include "graphics/Bitmap32.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace services {
class TPzThreadTimer;
}

namespace shell {

// A borderless window showing a picture whose opacity fades every 30 ms: in reveal mode from
// opaque away (uncovering what is behind), in cover mode from clear to opaque. It closes
// itself at the end and emits Finished.
class TfmCurtain : public QWidget {
    Q_OBJECT

public:
    enum TMode { Reveal = 0, Cover = 1 };
    static constexpr int kIntervalMs = 30;
    static constexpr int kStep = 20;

    explicit TfmCurtain(QWidget* parent = nullptr);
    ~TfmCurtain() override;

    TMode Mode() const { return mode_; }
    void SetMode(TMode mode) { mode_ = mode; }
    int AlphaValue() const { return alpha_; }
    bool Running() const;

    // The picture shown; the window takes its size.
    void SetImage(const graphics::TBitmap32& bitmap);
    // Starts a fade in the current mode, replacing a running one, and shows the window.
    void Start();
    // One step of the fade; the timer's tick.
    void FadeStep();

Q_SIGNALS:
    void Finished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyAlpha();

    std::unique_ptr<services::TPzThreadTimer> timer_;
    QImage image_;
    TMode mode_ = Reveal;
    int alpha_ = 255;
};

} // namespace shell
