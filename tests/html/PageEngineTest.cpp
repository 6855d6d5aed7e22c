// The page engine's page windows: the browser lives only while a page shows.
#include "html/PageEngine.h"
#include "html/PageRequest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>

extern "C" html::TPageEngine* VellacortPageEngine();

namespace {

constexpr int kTimeout = 60000; // a loaded 2-core machine starts Chromium slowly

// Processes this one started that still run (the browser's helpers).
int ChildProcesses()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        const QByteArray pids = children.readAll().simplified();
        if (!pids.isEmpty())
            count += static_cast<int>(pids.count(' ')) + 1;
    }
    return count;
}

QWidget* ShownWindow(const QString& title)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.begin(), windows.end(), [&](const QWidget* w) {
        return w->isVisible() && w->windowTitle() == title;
    });
    return found == windows.end() ? nullptr : *found;
}

} // namespace

TEST(PageEngine, APageHiddenOrClosedLeavesNoBrowserProcessBehind)
{
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "reads the process tree from /proc";
#endif
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("hello.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Hello page</title></head><body><p>Hello</p></body></html>");
    page.close();
    const std::unique_ptr<html::TPageWindow> window =
        VellacortPageEngine()->CreateWindow(nullptr, dir.path() + QLatin1Char('/'));

    window->ShowPage("hello.html", {}, false);
    ASSERT_TRUE(QTest::qWaitFor([] { return ShownWindow(QStringLiteral("Hello page")) != nullptr; }, kTimeout));
    EXPECT_TRUE(window->Shown());
    EXPECT_GT(ChildProcesses(), 0) << "the page's renderer runs in a process of its own";
    window->Hide();
    EXPECT_FALSE(window->Shown());
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcesses() == 0; }, kTimeout)) << ChildProcesses() << " left";

    // Shown again, then closed by its frame, as a player closes it.
    window->ShowPage("hello.html", {}, false);
    ASSERT_TRUE(QTest::qWaitFor([] { return ShownWindow(QStringLiteral("Hello page")) != nullptr; }, kTimeout));
    ShownWindow(QStringLiteral("Hello page"))->close();
    EXPECT_FALSE(window->Shown());
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcesses() == 0; }, kTimeout)) << ChildProcesses() << " left";

    EXPECT_THROW(window->ShowPage("hello.html,wide,300", {}, false), html::EConvertError);
    EXPECT_FALSE(window->Shown());
}
