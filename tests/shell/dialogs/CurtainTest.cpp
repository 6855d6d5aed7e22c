/*
 * Drives TfmCurtain both by hand and through its own timer. Reveal starts at alpha 254 and falls
 * by 20 per step; Cover starts at 1 and rises by 20. Each run emits Finished once and hides the
 * curtain.
 */
#include "shell/dialogs/FmCurtain.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using shell::TfmCurtain;

namespace {

// Drives the fade by hand; returns the alpha after each step until the curtain finished.
std::vector<int> Fade(TfmCurtain& curtain, QSignalSpy& finished)
{
    std::vector<int> alphas;
    // The 50-step cap ends the loop if Finished never fires. The alpha of the step that emits
    // Finished is not recorded.
    for (int i = 0; i < 50 && finished.isEmpty(); ++i) {
        curtain.FadeStep();
        if (finished.isEmpty())
            alphas.push_back(curtain.AlphaValue());
    }
    return alphas;
}

} // namespace

TEST(Curtain, RevealAndCoverRunTheirAlphaSequences)
{
    TfmCurtain curtain;
    graphics::TBitmap32 picture(30, 12);
    picture.Clear(0xFF336699);
    curtain.SetImage(picture);
    EXPECT_EQ(curtain.size(), QSize(30, 12));

    QSignalSpy finished(&curtain, &TfmCurtain::Finished);
    curtain.SetMode(TfmCurtain::Reveal);
    curtain.Start();
    EXPECT_TRUE(curtain.isVisible());
    EXPECT_TRUE(curtain.Running());
    EXPECT_EQ(curtain.AlphaValue(), 254);
    EXPECT_NEAR(curtain.windowOpacity(), 254 / 255.0, 0.01);
    // Reveal records twelve values, 234 down to 14; the step after 14 finishes.
    std::vector<int> expected;
    for (int a = 234; a >= 14; a -= 20)
        expected.push_back(a);
    EXPECT_EQ(Fade(curtain, finished), expected);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(curtain.isVisible());
    EXPECT_FALSE(curtain.Running());

    finished.clear();
    curtain.SetMode(TfmCurtain::Cover);
    curtain.Start();
    EXPECT_EQ(curtain.AlphaValue(), 1);
    // Cover records 21 up to 241 before it finishes.
    expected.clear();
    for (int a = 21; a <= 241; a += 20)
        expected.push_back(a);
    EXPECT_EQ(Fade(curtain, finished), expected);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(curtain.isVisible());
}

TEST(Curtain, ItsTimerRunsTheFadeToTheEnd)
{
    TfmCurtain curtain;
    graphics::TBitmap32 picture(8, 8);
    curtain.SetImage(picture);
    QSignalSpy finished(&curtain, &TfmCurtain::Finished);
    curtain.SetMode(TfmCurtain::Cover);
    curtain.Start();
    // wait() runs the event loop so the curtain's timer does the steps. The last alpha, 241, stays
    // after finishing.
    EXPECT_TRUE(finished.wait(5000));
    EXPECT_EQ(curtain.AlphaValue(), 241);
    EXPECT_FALSE(curtain.isVisible());
}
