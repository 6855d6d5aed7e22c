#include "graphics/Bitmap32.h"

#include <gtest/gtest.h>

using namespace graphics;

TEST(Bitmap32, SizeGuardAndCheckedAccess)
{
    TBitmap32 b(3, 2);
    EXPECT_EQ(b.ByteCount(), 24u);
    b.Clear(0xFF112233);
    b.SetPixelS(5, 5, 1); // outside: ignored
    EXPECT_EQ(b.PixelS(-1, 0), 0u);
    EXPECT_EQ(b.PixelS(2, 1), 0xFF112233u);
    EXPECT_THROW(b.SetSize(100000, 100000), EGraphicsError);
    EXPECT_THROW(b.SetSize(-1, 5), EGraphicsError);
    EXPECT_EQ(b.Width(), 3); // a refused size leaves the bitmap as it was
}

TEST(Bitmap32, ImageViewSharesThePixelsAndAssignConverts)
{
    TBitmap32 b(2, 2);
    b.Clear(0x80FF0000);
    QImage view = b.AsImage();
    EXPECT_EQ(view.pixel(1, 1), 0x80FF0000u);
    EXPECT_EQ(view.constBits(), reinterpret_cast<const uchar*>(b.Bits()));

    QImage rgb(1, 2, QImage::Format_RGB888);
    rgb.setPixel(0, 1, qRgb(1, 2, 3));
    b.Assign(rgb);
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.Pixel(0, 1), 0xFF010203u);
}
