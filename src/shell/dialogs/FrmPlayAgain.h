#pragma once

#include "shell/dialogs/ModalResult.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace shell {

// Asks whether to play again: "Play Again" is OK, "Stop" Cancel.
class TfrmPlayAgain : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPlayAgain(QWidget* parent = nullptr);

    QLabel* Lbl1() const { return lbl1_; }
    QPushButton* BtnTrayAgain() const { return btnTrayAgain_; }
    QPushButton* BtnStop() const { return btnStop_; }

private:
    QLabel* lbl1_;
    QPushButton* btnTrayAgain_;
    QPushButton* btnStop_;
};

} // namespace shell
