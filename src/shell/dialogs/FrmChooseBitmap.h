#pragma once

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

// Lets the player pick the puzzle picture to play, with a preview. BitmapIndex is an index
// into the project's picture list: the entry selected when the dialog was hidden ("Play"
// closes it as OK), -1 when the list had no entry.
class TfrmChooseBitmap : public QDialog {
    Q_OBJECT

public:
    TfrmChooseBitmap(const package::TJigsawProject2& project, QWidget* parent = nullptr);

    int BitmapIndex() const { return bitmapIndex_; }

    QListWidget* ListBox1() const { return listBox1_; }
    TPicturePreview* Image32() const { return image32_; }
    QPushButton* BtnPlay() const { return btnPlay_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowSelected();
    int SelectedPictureIndex() const;

    const package::TJigsawProject2& project_;
    QListWidget* listBox1_;
    TPicturePreview* image32_;
    QPushButton* btnPlay_;
    int bitmapIndex_ = 0;
    std::vector<int> pictureIndices_; // picture-list index of each list entry
};

} // namespace shell
