#pragma once

#include "shell/dialogs/ModalResult.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace shell {

// After a picture of a sequence: "Play Next Bitmap" is OK, "Play Current Bitmap" Yes, "Stop"
// Cancel.
class TfrmNextBitmap : public QDialog {
    Q_OBJECT

public:
    explicit TfrmNextBitmap(QWidget* parent = nullptr);

    QLabel* Lbl1() const { return lbl1_; }
    QPushButton* BtnPlayNext() const { return btnPlayNext_; }
    QPushButton* BtnPlayCurrent() const { return btnPlayCurrent_; }
    QPushButton* BtnStop() const { return btnStop_; }

private:
    QLabel* lbl1_;
    QPushButton* btnPlayNext_;
    QPushButton* btnPlayCurrent_;
    QPushButton* btnStop_;
};

} // namespace shell
