#pragma once

#include "engine/PzJigsawCreator.h"
#include "shell/dialogs/ModalResult.h"

#include <QDialog>
#include <QImage>

#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace shell {

// "Play a picture of your own": the picture with the grid of its cut drawn over it, the piece
// count on a slider over the counts the cutting gives for this picture, and whether the pieces
// turn. The grid follows the slider.
class TfrmOwnPicture : public QDialog {
    Q_OBJECT

public:
    // The box the picture is shown in.
    static constexpr int kPreviewWidth = 480, kPreviewHeight = 360;

    // picture: the decoded picture (only its size and a preview are taken); classes: the size
    // classes of the template set the game cuts with.
    TfrmOwnPicture(const graphics::TBitmap32& picture, std::vector<engine::TSizeClass> classes, int pieces,
                   bool rotation, QWidget* parent = nullptr);

    // Whether any count cuts this picture; the dialog is not worth showing otherwise.
    bool CanCut() const { return range_.has_value(); }
    int Pieces() const;
    bool Rotation() const;
    // The grid drawn now: columns and rows.
    std::pair<int, int> Grid() const { return {grid_.Columns, grid_.Rows}; }

    QSlider* Slider() const { return slider_; }
    QCheckBox* RotationBox() const { return rotation_; }
    QLabel* Preview() const { return preview_; }
    QPushButton* BtnOk() const { return ok_; }
    QPushButton* BtnCancel() const { return cancel_; }

private:
    void ShowGrid();

    std::vector<engine::TSizeClass> classes_;
    double width_ = 0, height_ = 0;
    std::optional<std::pair<int, int>> range_;
    engine::TPieceGrid grid_;
    QImage picture_; // the preview without the grid
    QSlider* slider_;
    QLabel* count_;
    QCheckBox* rotation_;
    QLabel* preview_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace shell
