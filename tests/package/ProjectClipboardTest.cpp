/*
 * Checks copying a project to the clipboard and pasting it back in either kind of test program,
 * branching on whether the Qt application instance is a QGuiApplication.
 */
#include "ProjectStreamTestSupport.h"

#include "package/JigsawProject2.h"
#include "package/ProjectClipboard.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace package;

// Runs in both test programs: with a GUI application the project goes through the
// clipboard; without one, copying fails with its message and pasting does nothing.
TEST(ProjectClipboard, CopyAndPaste)
{
    TJigsawProject2 source;
    projecttest::FillProject(source);
    // Without a GUI application, copying must throw EExecDataError, and pasting must leave a fresh
    // project as it was built.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        try {
            CopyProjectToClipboard(source);
            FAIL() << "copied without a clipboard";
        } catch (const EExecDataError& e) {
            EXPECT_EQ(e.message(), "Unable to copy data to clipboard");
        }
        TJigsawProject2 target;
        PasteProjectFromClipboard(target);
        // The two default menus of a new project show that the paste changed nothing.
        EXPECT_EQ(target.Menus.size(), 2u);
        return;
    }
    // Clipboard text in another format must not be taken for a project, so the title set below has
    // to survive the paste.
    SetClipboardBytes(QStringLiteral("text/plain"), "no project");
    TJigsawProject2 untouched;
    untouched.Title.text = "unchanged";
    PasteProjectFromClipboard(untouched);
    EXPECT_EQ(untouched.Title.text, "unchanged");

    CopyProjectToClipboard(source);
    ASSERT_TRUE(ClipboardBytes(ProjectClipboardFormat()).has_value());
    TJigsawProject2 target;
    target.Pictures.clear();
    PasteProjectFromClipboard(target);
    EXPECT_EQ(target.Title.text, "My Puzzle");
    // Equal saved bodies show that every record survived the clipboard trip.
    EXPECT_EQ(projecttest::BodyOf(projecttest::Save(target)), projecttest::BodyOf(projecttest::Save(source)));
}
