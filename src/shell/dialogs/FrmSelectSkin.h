#pragma once

#include "graphics/Bitmap32.h"
#include "shell/dialogs/ModalResult.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

namespace package {
class TJigsawProject2;
}

namespace shell {

class TPicturePreview;

// Lets the player pick one of the project's window skins ("Skin #1", ...), each with a
// 128 x 128 preview. The caller presets SkinIndex; "&OK" sets it to the selected entry (-1
// when none) and closes as OK.
class TfrmSelectSkin : public QDialog {
    Q_OBJECT

public:
    static constexpr int kThumbSize = 128;

    TfrmSelectSkin(const package::TJigsawProject2& project, QWidget* parent = nullptr);

    int SkinIndex() const { return skinIndex_; }
    void SetSkinIndex(int index) { skinIndex_ = index; }

    QListWidget* ListBox1() const { return listBox1_; }
    TPicturePreview* Image() const { return image_; }
    const std::vector<graphics::TBitmap32>& ImageList1() const { return imageList1_; }
    QPushButton* BtnOk() const { return btnOk_; }
    QPushButton* BtnCancel() const { return btnCancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowSelected();

    const package::TJigsawProject2& project_;
    QListWidget* listBox1_;
    TPicturePreview* image_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
    std::vector<graphics::TBitmap32> imageList1_;
    int skinIndex_ = 0;
};

} // namespace shell
