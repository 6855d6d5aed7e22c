#pragma once

#include "shell/dialogs/ModalResult.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace shell {

// The borderless box shown while the pieces of a new game are cut: a text and a bar.
class TfrmProgressInfo : public QDialog {
    Q_OBJECT

public:
    explicit TfrmProgressInfo(QWidget* parent = nullptr);

    // Sets the label and repaints it at once: cutting runs on this thread.
    void SetText(const QString& text);
    // The bar's position, 0..100.
    void SetPercent(int percent);

    QLabel* Lbl1() const { return lbl1_; }
    QProgressBar* ProgressBar1() const { return progressBar1_; }

private:
    QLabel* lbl1_;
    QProgressBar* progressBar1_;
};

} // namespace shell
