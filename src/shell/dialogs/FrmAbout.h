#pragma once

#include "shell/dialogs/ModalResult.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

namespace shell {

// The about box: the product, its version and credits in a rounded frame, with an OK panel
// below. Image1 is a picture filling the box, hidden in the ordinary box. While Tag is 0,
// Escape and a click on the picture close it.
class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    // The picture in place of the texts and the button panel.
    void SetPictureShown(bool shown);

    QLabel* Image1() const { return image1_; }
    QLabel* Label1() const { return label1_; }
    QWidget* BottomPanel() const { return bottomPanel_; }
    QPushButton* BtnOK() const { return btnOK_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* image1_;
    QWidget* frame_;
    QLabel* label1_;
    QWidget* bottomPanel_;
    QPushButton* btnOK_;
    int tag_ = 0;
};

} // namespace shell
