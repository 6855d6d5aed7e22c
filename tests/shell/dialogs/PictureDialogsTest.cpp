/*
 * Checks how picture previews are sized and how two modal dialogs pick a puzzle picture or a skin
 * from a project. Each dialog test registers an AnswerModal callback before exec. While the dialog
 * is shown, that callback reads the list, changes the selection, and clicks a button or closes the
 * window. The value exec returns then shows which way the dialog was left. Puzzle pictures are
 * JPEG-encoded solid fills and skins are BMP-encoded ones, so the expected preview sizes follow
 * from the fill sizes alone.
 */
#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"
#include "package/JigsawProject2.h"
#include "shell/ModalAnswer.h"
#include "shell/dialogs/FrmChooseBitmap.h"
#include "shell/dialogs/FrmSelectSkin.h"
#include "shell/dialogs/PicturePreview.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace shell;
using shell_test::AnswerModal;

namespace {

// Makes a w x h bitmap of one colour, the raw picture that the tests then encode.
graphics::TBitmap32 Filled(int w, int h, graphics::TColor32 color)
{
    graphics::TBitmap32 bitmap(w, h);
    bitmap.Clear(color);
    return bitmap;
}

void AddPicture(package::TJigsawProject2& project, uint32_t id, const char* name, int w, int h)
{
    // Appends a picture with the given id and name whose bytes are a JPEG of a solid w x h fill.
    project.Pictures.push_back({id, name, graphics::EncodeJPEG(Filled(w, h, 0xFF3070C0)), 0});
}

} // namespace

TEST(PicturePreview, FitsPicturesIntoTheBoxKeepingTheirShape)
{
    // The larger side fills the box and the other keeps the ratio: 100 x 50 scales by 2.55 to 255
    // x 127.5, and the half pixel is dropped, not rounded.
    EXPECT_EQ(FitSize(100, 50, {255, 255}), QSize(255, 127));
    EXPECT_EQ(FitSize(30, 60, {255, 255}), QSize(127, 255));
    // 1000 x 1 scales to 255 x 0.255, yet the result is 1 high, so a side does not shrink below
    // one pixel.
    EXPECT_EQ(FitSize(1000, 1, {255, 255}), QSize(255, 1));
    // A zero side gives the null size rather than a scaled one.
    EXPECT_EQ(FitSize(0, 10, {255, 255}), QSize());
}

TEST(ChooseBitmap, ListsPuzzlePicturesAndReportsTheChosenPictureIndex)
{
    package::TJigsawProject2 project;
    AddPicture(project, 1, "Lake", 64, 32);
    // This entry is absent from the expected list names, so an id of 0x10000 keeps a picture out
    // of the chooser.
    AddPicture(project, 0x10000, "Wallpaper", 8, 8);
    AddPicture(project, 2, "Forest", 40, 80);
    // Three bytes that decode to nothing are still listed, under their name.
    project.Pictures.push_back({3, "Broken", {1, 2, 3}, 0});

    TfrmChooseBitmap chooser(project);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Choose Image to Play"));
    EXPECT_EQ(chooser.BitmapIndex(), 0);
    QStringList names;
    QSize firstPreview;
    AnswerModal([&](QWidget*) {
        for (int i = 0; i < chooser.ListBox1()->count(); ++i)
            names << chooser.ListBox1()->item(i)->text();
        // 253 x 126 is the 64 x 32 picture scaled by 253/64, with 126.5 cut to 126.
        firstPreview = chooser.Image32()->Shown().size();
        // Row 1 is Forest. The result checked below is 2, not the row number: it is the value that
        // Forest holds both as its position in Pictures and as its id.
        chooser.ListBox1()->setCurrentRow(1);
        QTest::mouseClick(chooser.BtnPlay(), Qt::LeftButton);
    });
    EXPECT_EQ(chooser.exec(), mrOk);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Lake"), QStringLiteral("Forest"), QStringLiteral("Broken")}));
    EXPECT_EQ(firstPreview, QSize(253, 126));
    EXPECT_EQ(chooser.BitmapIndex(), 2);

    // Closed without "Play", the selection still counts; a picture that does not decode shows
    // an empty preview.
    bool brokenPreviewEmpty = false;
    AnswerModal([&](QWidget* modal) {
        // A second exec starts again at row 0 rather than at the row chosen the first time.
        EXPECT_EQ(chooser.ListBox1()->currentRow(), 0);
        chooser.ListBox1()->setCurrentRow(2);
        brokenPreviewEmpty = chooser.Image32()->Shown().isNull();
        // Closing the window makes exec return mrCancel, but BitmapIndex still follows the row
        // that was current.
        modal->close();
    });
    EXPECT_EQ(chooser.exec(), mrCancel);
    EXPECT_TRUE(brokenPreviewEmpty);
    EXPECT_EQ(chooser.BitmapIndex(), 3);
}

TEST(ChooseBitmap, AnEmptyListChoosesNothing)
{
    package::TJigsawProject2 project;
    AddPicture(project, 0x20000, "Wallpaper", 8, 8);
    TfrmChooseBitmap chooser(project);
    // The only picture is kept out of the list, so Play is clicked with no row: exec returns mrOk
    // and BitmapIndex is -1.
    AnswerModal([&](QWidget*) { QTest::mouseClick(chooser.BtnPlay(), Qt::LeftButton); });
    EXPECT_EQ(chooser.exec(), mrOk);
    EXPECT_EQ(chooser.BitmapIndex(), -1);
}

TEST(SelectSkin, NumbersTheSkinsAndReportsTheChosenOne)
{
    package::TJigsawProject2 project;
    const graphics::TColor32 colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (graphics::TColor32 color : colors) {
        package::TSkin skin;
        // Each skin's window picture is a 300 x 100 BMP of its own colour.
        skin.windowBitmap = graphics::EncodeBMP(Filled(300, 100, color));
        project.Skins.push_back(skin);
    }

    TfrmSelectSkin dialog(project);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Skin"));
    EXPECT_EQ(dialog.BtnOk()->text(), QStringLiteral("&OK"));
    // Set before exec, this index becomes the row that is current when the dialog opens, as
    // preselected shows.
    dialog.SetSkinIndex(1);
    QStringList entries;
    int preselected = -1;
    AnswerModal([&](QWidget*) {
        for (int i = 0; i < dialog.ListBox1()->count(); ++i)
            entries << dialog.ListBox1()->item(i)->text();
        preselected = dialog.ListBox1()->currentRow();
        dialog.ListBox1()->setCurrentRow(2);
        QTest::mouseClick(dialog.BtnOk(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), mrOk);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Skin #1"), QStringLiteral("Skin #2"), QStringLiteral("Skin #3")}));
    EXPECT_EQ(preselected, 1);
    EXPECT_EQ(dialog.SkinIndex(), 2);
    // There is one 128 x 128 thumbnail per skin. Both corners carry the skin's colour, so the 300
    // x 100 picture covers the whole square.
    ASSERT_EQ(dialog.ImageList1().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const graphics::TBitmap32& thumb = dialog.ImageList1()[i];
        ASSERT_EQ(thumb.Width(), 128);
        ASSERT_EQ(thumb.Height(), 128);
        EXPECT_EQ(thumb.Pixel(0, 0), colors[i]);
        EXPECT_EQ(thumb.Pixel(127, 127), colors[i]);
    }
    EXPECT_EQ(dialog.Image()->Shown().size(), QSize(128, 128));

    AnswerModal([&](QWidget*) {
        dialog.ListBox1()->setCurrentRow(0);
        // Unlike the chooser, Cancel leaves SkinIndex at the value Ok set, even though row 0 was
        // selected.
        QTest::mouseClick(dialog.BtnCancel(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), mrCancel);
    EXPECT_EQ(dialog.SkinIndex(), 2);
}
