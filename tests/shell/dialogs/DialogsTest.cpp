/*
 * Checks the shell's dialogs: their titles and texts, and what exec returns when a scripted answer
 * clicks a button, presses a key or closes the window. Each answer is registered before exec,
 * since exec blocks until the dialog closes, and acts while the dialog is up. Several tests exec
 * one dialog repeatedly to show each way out gives its own result. They also check difficulty
 * ranges, high-score position numbers, the name length limit and the About box's close rules.
 */
#include "package/HighScore.h"
#include "shell/ModalAnswer.h"
#include "shell/dialogs/FmBestTopTen.h"
#include "shell/dialogs/FmHighScore.h"
#include "shell/dialogs/FrmAbout.h"
#include "shell/dialogs/FrmDifficulty.h"
#include "shell/dialogs/FrmNextBitmap.h"
#include "shell/dialogs/FrmPlayAgain.h"
#include "shell/dialogs/FrmProgressInfo.h"
#include "shell/dialogs/FrmWin.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace shell;
using shell_test::AnswerModal;

namespace {

// Runs the dialog modally and clicks button once it is up; returns what exec() returned.
int ExecClicking(QDialog& dialog, QAbstractButton* button)
{
    AnswerModal([button](QWidget*) { QTest::mouseClick(button, Qt::LeftButton); });
    return dialog.exec();
}

// Closes the modal as its close box would; the outcome dialogs answer that with mrCancel.
int ExecClosing(QDialog& dialog)
{
    AnswerModal([](QWidget* modal) { modal->close(); });
    return dialog.exec();
}

} // namespace

TEST(OutcomeDialogs, ButtonsCloseWithTheirResults)
{
    {
        TfrmNextBitmap next;
        EXPECT_EQ(next.windowTitle(), QStringLiteral("Next Bitmap"));
        EXPECT_EQ(next.Lbl1()->text(), QStringLiteral("Continue With Next Bitmap ?"));
        EXPECT_EQ(next.Lbl1()->font().pixelSize(), 27);
        // One dialog object serves all three runs, so each exec starts afresh after the previous
        // close.
        for (auto [button, text, result] : {std::tuple{next.BtnPlayNext(), "Play Next Bitmap", int(mrOk)},
                                            {next.BtnPlayCurrent(), "Play Current Bitmap", int(mrYes)},
                                            {next.BtnStop(), "Stop", int(mrCancel)}}) {
            EXPECT_EQ(button->text(), QString::fromLatin1(text));
            EXPECT_EQ(ExecClicking(next, button), result) << text;
        }
        EXPECT_EQ(ExecClosing(next), mrCancel);
    }
    {
        TfrmPlayAgain again;
        EXPECT_EQ(again.windowTitle(), QStringLiteral("Play"));
        EXPECT_EQ(again.Lbl1()->text(), QStringLiteral("Play Again ?"));
        EXPECT_EQ(again.BtnTrayAgain()->text(), QStringLiteral("Play Again"));
        EXPECT_EQ(ExecClicking(again, again.BtnTrayAgain()), mrOk);
        EXPECT_EQ(ExecClicking(again, again.BtnStop()), mrCancel);
        EXPECT_EQ(ExecClosing(again), mrCancel);
    }
}

TEST(OutcomeDialogs, WinWindowReportsWhetherPrintWasAskedFor)
{
    TfrmWin win;
    EXPECT_EQ(win.windowTitle(), QStringLiteral("You Win!"));
    EXPECT_EQ(win.Label4()->text(), QStringLiteral("You Win"));
    EXPECT_EQ(win.Label6()->text(), QStringLiteral("Time To Complete Puzzle :"));
    // OK leaves PrintRequested false. Print also returns mrOk but sets the flag.
    EXPECT_FALSE(win.PrintRequested());
    EXPECT_EQ(ExecClicking(win, win.BtnOk()), mrOk);
    EXPECT_FALSE(win.PrintRequested());

    win.SetHeadline(QStringLiteral("You Lose!"), 36);
    win.SetClockText(QStringLiteral("00:01:30"));
    EXPECT_EQ(win.Label4()->font().pointSize(), 36);
    EXPECT_EQ(win.PNClock()->text(), QStringLiteral("00:01:30"));
    EXPECT_EQ(ExecClicking(win, win.BtnPrint()), mrOk);
    EXPECT_TRUE(win.PrintRequested());

    // isHidden is checked because it reports an explicit hide even while the dialog itself is not
    // shown.
    win.SetPrintVisible(false);
    EXPECT_TRUE(win.BtnPrint()->isHidden());
}

TEST(ProgressInfo, IsABorderlessBoxWithTextAndBar)
{
    TfrmProgressInfo progress;
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Creating Pieces Data..."));
    EXPECT_TRUE(progress.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(progress.Lbl1()->text(), QStringLiteral("Building ..."));
    progress.SetText(QStringLiteral("Cutting"));
    progress.SetPercent(40);
    EXPECT_EQ(progress.Lbl1()->text(), QStringLiteral("Cutting"));
    EXPECT_EQ(progress.ProgressBar1()->value(), 40);
}

TEST(Difficulty, ShowingSelectsWithoutChangingTheRangeAndChoosingSetsIt)
{
    // Showing picks the combo item for the range (151-200 gives item 4, 201-65535 gives item 5,
    // 30-40 gives item 0), and OK leaves the range as set.
    for (auto [min, max, item] : {std::tuple{151, 200, 4}, {201, 65535, 5}, {30, 40, 0}}) {
        TfrmDifficulty dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Difficulty"));
        dialog.SetNumPiecesMin(min);
        dialog.SetNumPiecesMax(max);
        int shown = -1;
        AnswerModal([&](QWidget*) {
            shown = dialog.ComboBox1()->currentIndex();
            QTest::mouseClick(dialog.Button1(), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), mrOk);
        EXPECT_EQ(shown, item);
        EXPECT_EQ(dialog.NumPiecesMin(), min);
        EXPECT_EQ(dialog.NumPiecesMax(), max);
    }

    TfrmDifficulty dialog;
    dialog.SetNumPiecesMin(30);
    dialog.SetNumPiecesMax(40);
    // Two Down keys move from item 0 to item 2. Choosing the item alone sets the range to 51-100,
    // which holds although Cancel gives mrCancel.
    AnswerModal([&](QWidget*) {
        QTest::keyClick(dialog.ComboBox1(), Qt::Key_Down); // the player picks "25 - 50 pieces"
        QTest::keyClick(dialog.ComboBox1(), Qt::Key_Down); // and then "50 -100 pieces"
        QTest::mouseClick(dialog.Button2(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), mrCancel);
    EXPECT_EQ(dialog.ComboBox1()->currentText(), QStringLiteral("50 -100 pieces"));
    EXPECT_EQ(dialog.NumPiecesMin(), 51);
    EXPECT_EQ(dialog.NumPiecesMax(), 100);
}

TEST(HighScoreList, RowsKeepTheirPositionNumbers)
{
    package::THighScore table;
    // Empty slots go in front of timed ones, so this order leaves positions 3 and 4 empty.
    table.AddEntry({"Eve", 5000, 1});
    table.AddEntry({"", -1, 1});
    table.AddEntry({"", -1, 1});
    table.AddEntry({"Bob", 200, 1});
    table.AddEntry({"Ann", 3725, 1});
    table.AddEntry({"Zed", 10, 2}); // another level
    // Times are seconds, so 200, 3725 and 5000 read 00:03:20, 01:02:05 and 01:23:20. Eve, at index
    // 4, is listed as position 5.
    ASSERT_EQ(table.GetEntry(1, 4).name, "Eve");

    TfmHighScore list;
    EXPECT_EQ(list.windowTitle(), QStringLiteral("High Score"));
    list.Fill(table, 1);
    QTreeWidget* view = list.ListView1();
    EXPECT_EQ(view->headerItem()->text(0), QStringLiteral("No"));
    EXPECT_EQ(view->headerItem()->text(2), QStringLiteral("Time"));
    // The empty positions get no rows, so three rows keep their numbers 1, 2 and 5. Zed is on
    // level 2 and is not listed.
    ASSERT_EQ(view->topLevelItemCount(), 3);
    const QStringList expected[] = {{QStringLiteral("1"), QStringLiteral("Bob"), QStringLiteral("00:03:20")},
                                    {QStringLiteral("2"), QStringLiteral("Ann"), QStringLiteral("01:02:05")},
                                    {QStringLiteral("5"), QStringLiteral("Eve"), QStringLiteral("01:23:20")}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(view->topLevelItem(row)->text(column), expected[row][column]) << row << "," << column;

    // Level 0 has no entries, so the list empties. Selecting Hard in the level box alone sets
    // Level to 2 and refills the list with Zed.
    list.Fill(table, 0);
    EXPECT_EQ(view->topLevelItemCount(), 0);
    // The player picks another level in the window itself.
    QComboBox* levels = list.LevelBox();
    EXPECT_EQ(levels->currentText(), QStringLiteral("Easy"));
    levels->setCurrentIndex(levels->findText(QStringLiteral("Hard")));
    EXPECT_EQ(list.Level(), 2);
    ASSERT_EQ(view->topLevelItemCount(), 1);
    EXPECT_EQ(view->topLevelItem(0)->text(1), QStringLiteral("Zed"));
    EXPECT_EQ(ExecClicking(list, list.BtnOk()), mrOk);
}

TEST(NameEntry, TheTypedNameCountsHoweverTheWindowCloses)
{
    TfmBestTopTen entry;
    EXPECT_EQ(entry.windowTitle(), QStringLiteral("Best Top Ten"));
    // The name typed before the close box is used is kept, even though exec returns mrCancel.
    AnswerModal([&](QWidget* modal) {
        QTest::keyClicks(entry.EdName(), QStringLiteral("Alice"));
        modal->close(); // the window's close box
    });
    EXPECT_EQ(entry.exec(), mrCancel);
    EXPECT_EQ(entry.Name(), QStringLiteral("Alice"));

    entry.SetName(QString());
    AnswerModal([&](QWidget*) {
        // Of 40 typed characters only 30 end up in the name.
        QTest::keyClicks(entry.EdName(), QString(40, QLatin1Char('x')));
        QTest::mouseClick(entry.BtnOk(), Qt::LeftButton);
    });
    EXPECT_EQ(entry.exec(), mrOk);
    EXPECT_EQ(entry.Name(), QString(30, QLatin1Char('x')));
}

TEST(About, EscapeAndPictureClicksCloseItOnlyWhileTagIsZero)
{
    TfrmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    EXPECT_TRUE(about.Image1()->isHidden());
    // With tag 0, Escape closes the box with mrCancel; Image1 starts hidden.
    AnswerModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(about.exec(), mrCancel);

    // With tag 1, Escape leaves the box open, as checked while the answer runs, and only OK closes
    // it.
    about.SetTag(1);
    bool openAfterEscape = false;
    AnswerModal([&](QWidget* modal) {
        QTest::keyClick(modal, Qt::Key_Escape);
        openAfterEscape = modal->isVisible();
        QTest::mouseClick(about.BtnOK(), Qt::LeftButton);
    });
    EXPECT_EQ(about.exec(), mrOk);
    EXPECT_TRUE(openAfterEscape);

    // Back at tag 0 with the picture shown, clicking the picture closes the box with mrCancel.
    about.SetTag(0);
    about.SetPictureShown(true);
    AnswerModal([&](QWidget*) { QTest::mouseClick(about.Image1(), Qt::LeftButton); });
    EXPECT_EQ(about.exec(), mrCancel);
}
