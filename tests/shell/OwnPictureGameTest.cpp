// A picture file named to the player plays at once, cut by count; one that cannot be played
// ends the program with an error naming it; and its game left unfinished resumes even when
// the picture is gone.
#include "ShellFixture.h"

#include "app/PzCustomJigsawApplication.h"
#include "gui/PzCommandSink.h"
#include "package/KeptGames.h"
#include "shell/GameSession.h"
#include "shell/dialogs/FrmOwnPicture.h"

#include <QFile>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

using namespace shelltest;

// Builds the main window the way the bare player's main does for one picture file with a piece
// count and rotation setting. The constructor runs the whole start-up, including any error box or
// resume question, so any ModalAnswers must exist before this is called.
std::unique_ptr<shell::TfrmMain> OpenPicture(const QString& picture, int pieces, bool rotation)
{
    QCoreApplication::setApplicationName(QStringLiteral("Vellacort Jigsaw"));
    shell::TProgramArguments arguments;
    arguments.positional = {picture.toStdString()};
    arguments.pieces = pieces;
    arguments.rotation = rotation;
    return std::make_unique<shell::TfrmMain>(arguments);
}

// Draws a 900 x 600 gradient, with red rising with x, green rising with y and blue fixed at 90.
// For example, pixel (450, 300) gets red 450*255/900 = 127 and green 300*255/600 = 127. QImage
// picks the file format from the name's suffix, so the same helper writes PNG or JPEG.
QString WritePhoto(const ShellEnvironment& env, const QString& name)
{
    QImage photo(900, 600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 900, y * 255 / 600, 90));
    const QString path = env.Path(name);
    // EXPECT rather than ASSERT, so a failed save is reported and the path is still returned for
    // the caller to use.
    EXPECT_TRUE(photo.save(path));
    return path;
}

TEST(OwnPictureGame, APictureNamedFirstPlaysAtOnceCutByCount)
{
    ShellEnvironment env;
    const QString photo = WritePhoto(env, QStringLiteral("Harbour.png"));
    auto window = OpenPicture(photo, 40, true);
    ASSERT_FALSE(window->Terminated());
    app::TPzJigsawApplication& application = window->Application();
    ASSERT_EQ(application.RunState(), app::rsRunning);
    const int pieces = application.Board()->Columns() * application.Board()->Rows();
    // Checks that the cut is within 10% of the asked count, using integers. For 40 pieces, |pieces
    // - 40| may be at most 4: a 6 x 6 cut (36) or a 6 x 7 cut (42) passes, 35 fails.
    EXPECT_LE(std::abs(pieces - 40) * 10, 40) << pieces;
    EXPECT_FALSE(application.RotationOff());
    // The picture name is the file's base name, without folder or extension.
    EXPECT_EQ(application.PictureName(), "Harbour");
    // The bare player's frame has no pictures of its own: a new game plays the picture again.
    EXPECT_TRUE(window->Session().PuzzlePictures().empty());
    window->Session().StartNewGame();
    EXPECT_EQ(application.RunState(), app::rsRunning);
    EXPECT_EQ(application.PictureName(), "Harbour");
}

TEST(OwnPictureGame, APictureThatCannotBePlayedEndsTheProgramWithAnErrorNamingIt)
{
    ShellEnvironment env;
    const QString broken = env.Path(QStringLiteral("broken.jpg"));
    // Opening the file for writing creates it with zero bytes; the temporary QFile closes it again
    // at the end of the statement.
    QFile(broken).open(QIODevice::WriteOnly); // empty
    QStringList texts;
    ModalAnswers answers({ReadThenClick(texts, QStringLiteral("OK"))});
    auto window = OpenPicture(broken, 40, false);
    // Checked straight after construction: the error box was shown and answered inside the
    // constructor.
    ASSERT_TRUE(answers.AllAnswered()) << answers.Seen();
    EXPECT_TRUE(window->Terminated());
    EXPECT_EQ(window->ExitCode(), 1);
    // Every label and message text is joined without separators, and the error must contain the
    // full path of the file.
    EXPECT_TRUE(texts.join(QString()).contains(broken)) << texts.join(QStringLiteral(" / ")).toStdString();
}

TEST(OwnPictureGame, TheGameLeftResumesEvenWhenThePictureIsGone)
{
    ShellEnvironment env;
    const QString photo = WritePhoto(env, QStringLiteral("Meadow.jpg"));
    {
        // Few pieces: large cells, a size class far down the library (its templates' indices
        // pass what a saved game's byte per edge holds).
        auto window = OpenPicture(photo, 12, false);
        ASSERT_EQ(window->Application().RunState(), app::rsRunning);
        // Moves one piece to a known spot so the resumed game can be recognised by its position.
        engine::TPiece& piece = window->Application().Board()->Pieces().At(0, 0);
        piece.X = 77;
        piece.Y = 66;
        // Sends the command that records the move; without it the position would not be in the
        // kept game.
        window->Application().SendCommand(gui::kCommandPiecesMoved, 0, 0); // as the board does after a drop
    } // kept as the window goes
    // With the file gone, only the kept game can supply the picture for a later start.
    ASSERT_TRUE(QFile::remove(photo));
    // Another count is another game: nothing is offered for it, and it cannot play without the file.
    {
        QStringList texts;
        ModalAnswers answers({ReadThenClick(texts, QStringLiteral("OK"))});
        // Same picture, but a count of 60 instead of 12.
        auto window = OpenPicture(photo, 60, false);
        ASSERT_TRUE(answers.AllAnswered()) << answers.Seen();
        EXPECT_FALSE(texts.contains(QStringLiteral("Continue the last game?")));
        EXPECT_EQ(window->ExitCode(), 1);
    }
    QStringList texts;
    ModalAnswers answers({ReadThenClick(texts, QStringLiteral("Yes"))});
    // Same file and same count 12 as the kept game, so the resume question is expected and
    // answered Yes.
    auto window = OpenPicture(photo, 12, false);
    ASSERT_TRUE(answers.AllAnswered()) << answers.Seen();
    EXPECT_TRUE(texts.contains(QStringLiteral("Continue the last game?")));
    ASSERT_EQ(window->Application().RunState(), app::rsRunning);
    const engine::TPiece& piece = window->Application().Board()->Pieces().At(0, 0);
    EXPECT_EQ(std::make_pair(piece.X, piece.Y), std::make_pair(77, 66));
    EXPECT_EQ(window->Application().PictureName(), "Meadow");
    // Every restored edge is a template of the cut's own class.
    const engine::TPzJigsawPieceCollection& cut = window->Application().PieceCollection();
    // A zero edge is skipped; any other value n refers to template n - 1 of the cut. The value
    // must be a valid index whose size class matches the cut's.
    for (const engine::TPiece& restored : window->Application().Board()->Pieces())
        for (const uint8_t edge : {restored.LeftEdge, restored.TopEdge, restored.RightEdge, restored.BottomEdge})
            if (edge > 0) {
                ASSERT_LT(edge - 1, cut.TemplateCount());
                EXPECT_EQ(cut.GetTemplate(edge - 1).SizeClassIndex, cut.SizeClass());
            }
}

TEST(OwnPictureGame, APictureChosenInAGameIsPlayedAsTheDialogSaysOrRefusedAndTheGameGoesOn)
{
    ShellEnvironment env;
    QCoreApplication::setApplicationName(QStringLiteral("Vellacort Jigsaw"));
    // A project written with the default setup: one 320 x 240 picture and piece counts 0 to 24.
    auto window = Open({env.WriteProject(nullptr)});
    app::TPzJigsawApplication& application = window->Application();
    ASSERT_EQ(application.RunState(), app::rsRunning);
    // Remembered so that each refused or cancelled picture can be shown to leave the running game
    // unchanged.
    const std::string game = application.PictureName();

    const QString broken = env.Path(QStringLiteral("broken.png"));
    QFile(broken).open(QIODevice::WriteOnly);
    {
        QStringList texts;
        ModalAnswers answers({ReadThenClick(texts, QStringLiteral("OK"))});
        // An unreadable file gives an error box naming it, but unlike at start-up the program goes
        // on.
        window->Session().ChooseOwnPicture(broken);
        ASSERT_TRUE(answers.AllAnswered()) << answers.Seen();
        EXPECT_TRUE(texts.join(QString()).contains(broken));
        EXPECT_EQ(application.RunState(), app::rsRunning);
        EXPECT_EQ(application.PictureName(), game);
    }
    const QString photo = WritePhoto(env, QStringLiteral("Harbour.png"));
    {
        ModalAnswers answers({[](QWidget* modal) {
            auto* dialog = qobject_cast<shell::TfrmOwnPicture*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Cancelling the own-picture dialog must leave the current game in place.
            QTest::mouseClick(dialog->BtnCancel(), Qt::LeftButton);
        }});
        window->Session().ChooseOwnPicture(photo);
        ASSERT_TRUE(answers.AllAnswered()) << answers.Seen();
        EXPECT_EQ(application.PictureName(), game);
        EXPECT_EQ(application.RunState(), app::rsRunning);
    }
    // The command: the file dialog, then the own-picture dialog.
    ModalAnswers answers({ChooseFile(photo), [](QWidget* modal) {
        auto* dialog = qobject_cast<shell::TfrmOwnPicture*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Slider()->setValue(60);
        dialog->RotationBox()->setChecked(true);
        QTest::mouseClick(dialog->BtnOk(), Qt::LeftButton);
    }});
    // The command first opens a file dialog, answered by typing the path, then the own-picture
    // dialog, answered with 60 pieces and rotation on.
    RunCommand(package::Id(package::TCommandId::PlayOwnPicture));
    ASSERT_TRUE(answers.AllAnswered()) << answers.Seen();
    ASSERT_EQ(application.RunState(), app::rsRunning);
    EXPECT_EQ(application.PictureName(), "Harbour");
    const int pieces = application.Board()->Columns() * application.Board()->Rows();
    // Within 10% of 60: any cut from 54 to 66 pieces passes.
    EXPECT_LE(std::abs(pieces - 60) * 10, 60) << pieces;
    EXPECT_FALSE(application.RotationOff());
}

TEST(OwnPictureGame, APictureDroppedOnTheWindowOpensTheDialogAndOtherFilesAreNotTaken)
{
    ShellEnvironment env;
    QCoreApplication::setApplicationName(QStringLiteral("Vellacort Jigsaw"));
    auto window = Open({env.WriteProject(nullptr)});
    const QString photo = WritePhoto(env, QStringLiteral("Harbour.png"));
    // Sends a drag-enter and sends the drop only if the window accepted the enter. The result is
    // whether the window took the file.
    const auto drag = [&](const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        if (enter.isAccepted()) {
            QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &drop);
        }
        return enter.isAccepted();
    };
    // A project file, even a valid one, is refused at drag-enter, so no drop is sent.
    EXPECT_FALSE(drag(QString::fromStdString(env.WriteProject(nullptr, 1, QStringLiteral("other.prj")))));
    ModalAnswers answers({[](QWidget* modal) {
        auto* dialog = qobject_cast<shell::TfrmOwnPicture*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Slider()->setValue(24);
        QTest::mouseClick(dialog->BtnOk(), Qt::LeftButton);
    }});
    ASSERT_TRUE(drag(photo));
    // Keeps the event loop running, for up to 30000 ms, so the dialog opened by the drop can be
    // answered and the new game can start.
    ASSERT_TRUE(WaitFor([&] { return window->Application().PictureName() == "Harbour"; }, 30000)) << answers.Seen();
    EXPECT_TRUE(answers.AllAnswered());
    EXPECT_EQ(window->Application().RunState(), app::rsRunning);
}

} // namespace
