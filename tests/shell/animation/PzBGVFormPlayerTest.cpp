/*
 * Tests the helpers that turn a 32-bit bitmap into a window image and the player that shows a BGV
 * document in a frameless window. The premultiply table and MaskFromAlpha are checked on their
 * own. Each player test builds a document with AddRect, Place and sometimes ShowFrame, then plays
 * it. It reads back the window bitmap, canvas, mask or visibility, and checks how closing and
 * modal play behave.
 */
#include "bgv/BGVTestDocuments.h"
#include "shell/animation/AlphaWindow.h"
#include "shell/animation/PzBGVFormPlayer.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace shell;
using namespace bgv_test;

namespace {

// Owns a document of the given size and a player holding its address. doc is declared first, so it
// is destroyed after the player.
struct Player {
    bgv::TPzBGVClass doc;
    TPzBGVFormPlayer player;

    Player(int w, int h)
    {
        doc.Width = w;
        doc.Height = h;
        player.SetDocument(&doc);
    }
};

} // namespace

TEST(AlphaWindow, PremultipliesThroughTheTable)
{
    // The table is indexed as one byte times 256 plus another and holds their product over 255,
    // rounded: 200 * 128 / 255 = 100.4 gives 100.
    const auto& table = alpha_window::PremultiplyTable();
    EXPECT_EQ(table[200 * 256 + 128], 100);
    EXPECT_EQ(table[255 * 256 + 255], 255);
    EXPECT_EQ(table[255 * 256 + 0], 0);
    EXPECT_EQ(table[1 * 256 + 128], 1); // 0.502 rounds up

    // Color32 takes red, green, blue, alpha. At alpha 128, (200, 50, 255) becomes (100, 25, 128),
    // while the opaque pixel passes unchanged.
    graphics::TBitmap32 source(2, 1);
    source.SetPixel(0, 0, graphics::Color32(200, 50, 255, 128));
    source.SetPixel(1, 0, graphics::Color32(10, 20, 30, 255));
    QImage target;
    alpha_window::Premultiply(source, target);
    ASSERT_EQ(target.format(), QImage::Format_ARGB32_Premultiplied);
    const auto* row = reinterpret_cast<const uint32_t*>(target.constScanLine(0));
    EXPECT_EQ(row[0], graphics::Color32(100, 25, 128, 128));
    EXPECT_EQ(row[1], graphics::Color32(10, 20, 30, 255));
}

TEST(AlphaWindow, MaskCoversThePixelsThatAreNotTransparent)
{
    QImage image(10, 3, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int x : {1, 2, 3, 7})
        image.setPixel(x, 0, qRgba(0, 0, 0, 1));
    image.setPixel(9, 2, qRgba(255, 255, 255, 255));
    const QRegion expected = QRegion(1, 0, 3, 1) + QRegion(7, 0, 1, 1) + QRegion(9, 2, 1, 1);
    EXPECT_EQ(alpha_window::MaskFromAlpha(image), expected);
    image.fill(Qt::transparent);
    EXPECT_TRUE(alpha_window::MaskFromAlpha(image).isEmpty());
}

TEST(PzBGVFormPlayer, ADocumentWithoutFramesShowsATransparentWindowOfItsSize)
{
    // Without ShowFrame nothing is drawn: the 40 by 20 window is shown, but every pixel has alpha
    // 0.
    Player p(40, 20);
    AddRect(p.doc, 1, 0, 0, 40, 20, 0xFFFF0000);
    Place(p.doc, 0, 1);
    p.player.Play();
    QWidget* form = p.player.Form();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->size(), QSize(40, 20));
    const QImage& shown = p.player.WindowBitmap();
    ASSERT_EQ(shown.size(), QSize(40, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(qAlpha(shown.pixel(x, y)), 0);
    p.player.Stop();
    EXPECT_FALSE(form->isVisible());
}

TEST(PzBGVFormPlayer, HandsTheLastFramePremultipliedToTheWindow)
{
    Player p(10, 10);
    // Red 200 at alpha 128 over the transparent canvas blends to red 100, alpha 128.
    AddRect(p.doc, 1, 0, 0, 10, 10, 0xFFC80000, 128);
    Place(p.doc, 0, 1);
    // The canvas keeps straight alpha, while the window bitmap is premultiplied: 100 * 128 / 255 =
    // 50.2 gives 50.
    ShowFrame(p.doc);
    p.player.Play();
    const graphics::TColor32 drawn = p.player.Canvas()->Pixel(5, 5);
    ASSERT_EQ(drawn, graphics::Color32(100, 0, 0, 128));
    const auto* row = reinterpret_cast<const uint32_t*>(p.player.WindowBitmap().constScanLine(5));
    EXPECT_EQ(row[5], graphics::Color32(50, 0, 0, 128));
}

TEST(PzBGVFormPlayer, EscapeAndClicksStopItOnlyWhenClosable)
{
    Player p(30, 30);
    AddRect(p.doc, 1, 0, 0, 30, 30, 0xFF00FF00);
    Place(p.doc, 0, 1);
    ShowFrame(p.doc);
    QWidget* form = p.player.Form();
    p.player.Play();
    // While the player is not closable, both Escape and a click are ignored.
    QTest::keyClick(form, Qt::Key_Escape);
    QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(form->isVisible());

    // Once closable, other keys still do nothing, Escape hides the form, and after playing again a
    // click hides it.
    p.player.SetClosable(true);
    QTest::keyClick(form, Qt::Key_A);
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    p.player.Play();
    QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(form->isVisible());
}

TEST(PzBGVFormPlayer, WithoutBlendingTheWindowIsCutToThePicture)
{
    Player p(40, 20);
    AddRect(p.doc, 1, 5, 5, 10, 10, 0xFF0000FF, 64);
    Place(p.doc, 0, 1);
    ShowFrame(p.doc);
    // With mask shaping, the window is cut to the pixels with non-zero alpha, here the 10 by 10
    // square at alpha 64. Turning it off clears the mask and leaves a translucent background.
    p.player.SetShapedByMask(true);
    p.player.Play();
    EXPECT_EQ(p.player.Form()->mask(), QRegion(5, 5, 10, 10));

    p.player.SetShapedByMask(false);
    EXPECT_TRUE(p.player.Form()->mask().isEmpty());
    EXPECT_TRUE(p.player.Form()->testAttribute(Qt::WA_TranslucentBackground));
}

TEST(PzBGVFormPlayer, PlayModalReturnsWhenThePlayerClosesTheWindow)
{
    Player p(20, 20);
    AddRect(p.doc, 1, 0, 0, 20, 20, 0xFF00FF00);
    Place(p.doc, 0, 1);
    ShowFrame(p.doc);
    // PlayModal blocks, so the click is queued on a 20 ms timer to arrive while it waits.
    // Afterwards the player reports closable and the form is hidden.
    QTimer::singleShot(20, [&] { QTest::mouseClick(p.player.Form(), Qt::LeftButton, {}, QPoint(5, 5)); });
    p.player.PlayModal();
    EXPECT_TRUE(p.player.Closable());
    EXPECT_FALSE(p.player.Form()->isVisible());

    // An empty document shows nothing and does not wait.
    bgv::TPzBGVClass empty;
    // No click is queued for the empty document, so PlayModal must return at once or the test
    // would hang.
    p.player.SetDocument(&empty);
    p.player.PlayModal();
    EXPECT_FALSE(p.player.Form()->isVisible());
}
