// "Play a picture of your own": the slider covers the counts the cutting gives for the
// picture, and the grid drawn over it follows the slider in the picture's proportions.
#include "engine/TemplateGenerator.h"
#include "shell/ModalAnswer.h"
#include "shell/dialogs/FrmOwnPicture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace shell;
using shell_test::AnswerModal;

namespace {

graphics::TBitmap32 Picture(int w, int h)
{
    graphics::TBitmap32 bitmap(w, h);
    bitmap.Clear(0xFF204060);
    return bitmap;
}

// How often the grid's line colour shows along the preview's top row, which no line across
// the picture touches.
int GridPixelsAcross(const TfrmOwnPicture& dialog)
{
    const QImage shown = dialog.Preview()->pixmap().toImage();
    int lines = 0;
    for (int x = 0; x < shown.width(); ++x)
        lines += qRed(shown.pixel(x, 0)) > 0x60;
    return lines;
}

TEST(OwnPictureDialog, TheSliderAndTheGridFitPicturesOfEveryShape)
{
    const std::vector<engine::TSizeClass> classes = engine::TTemplateGenerator::DefaultSizeClasses();
    const struct {
        int w, h;
    } shapes[] = {{3000, 2000}, {800, 800}, {600, 1800}, {4000, 1000}, {50, 40}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h);
        TfrmOwnPicture dialog(Picture(shape.w, shape.h), classes, 300, false);
        ASSERT_TRUE(dialog.CanCut());
        EXPECT_EQ(dialog.Slider()->minimum(), 12);
        EXPECT_EQ(dialog.Slider()->maximum(), 5000);
        EXPECT_EQ(dialog.Pieces(), 300);
        int previousColumns = 0;
        for (const int pieces : {12, 100, 1000, 5000}) {
            SCOPED_TRACE(pieces);
            dialog.Slider()->setValue(pieces);
            const auto [columns, rows] = dialog.Grid();
            EXPECT_LE(std::abs(columns * rows - pieces) * 10, pieces) << columns << "x" << rows;
            // Cells are square or 4:3 either way, so the grid's proportion is the picture's
            // within that and the cut's stretch.
            const double gridAspect = double(columns) / rows, aspect = double(shape.w) / shape.h;
            EXPECT_GT(gridAspect, aspect * 0.6);
            EXPECT_LT(gridAspect, aspect * 1.6);
            EXPECT_GT(columns, previousColumns);
            previousColumns = columns;
            EXPECT_EQ(GridPixelsAcross(dialog), columns - 1);
        }
    }
}

TEST(OwnPictureDialog, ReportsTheCountAndRotationChosenOrNothingOnCancel)
{
    const std::vector<engine::TSizeClass> classes = engine::TTemplateGenerator::DefaultSizeClasses();
    {
        TfrmOwnPicture dialog(Picture(640, 480), classes, 99999, false);
        EXPECT_EQ(dialog.Pieces(), 5000); // a count beyond the range is the range's end
        AnswerModal([&](QWidget*) {
            dialog.Slider()->setValue(48);
            dialog.RotationBox()->setChecked(true);
            QTest::mouseClick(dialog.BtnOk(), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), mrOk);
        EXPECT_EQ(dialog.Pieces(), 48);
        EXPECT_TRUE(dialog.Rotation());
    }
    {
        TfrmOwnPicture dialog(Picture(640, 480), classes, 100, true);
        AnswerModal([&](QWidget*) { QTest::mouseClick(dialog.BtnCancel(), Qt::LeftButton); });
        EXPECT_EQ(dialog.exec(), mrCancel);
    }
    // A template set without size classes cuts nothing: OK cannot be pressed.
    TfrmOwnPicture none(Picture(640, 480), {}, 100, false);
    EXPECT_FALSE(none.CanCut());
    EXPECT_FALSE(none.BtnOk()->isEnabled());
}

} // namespace
