// What showing a page costs: the first page starts the web engine (memory, time to the page's
// OnComplete); later pages reuse it.
#include "html/frmHTML.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <chrono>
#include <memory>

namespace {

constexpr int kTimeout = 120000;

// A /proc/<pid>/status value in kB ("VmHWM", "VmRSS"), 0 when missing.
double StatusKilobytes(const QString& pid, const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// Resident memory of the web engine's helper processes, started by this one, in kB.
double ChildrenResidentKilobytes(const QString& pid)
{
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : children.readAll().simplified().split(' ')) {
            if (child.isEmpty())
                continue;
            const QString childPid = QString::fromLatin1(child);
            total += StatusKilobytes(childPid, "VmRSS") + ChildrenResidentKilobytes(childPid);
        }
    }
    return total;
}

bool ShowAndWait(html::TfrmHTML& window)
{
    QSignalSpy complete(&window, &html::TfrmHTML::OnComplete);
    window.ShowPage("welcome.html", {}, false);
    return complete.wait(kTimeout);
}

std::unique_ptr<html::TfrmHTML> gWindow;

// Runs once, first: nothing of the web engine exists before it.
void BM_FirstPageShown(benchmark::State& state)
{
    const QString self = QStringLiteral("self");
    for (auto _ : state) {
        const double before = StatusKilobytes(self, "VmHWM");
        const auto start = std::chrono::steady_clock::now();
        gWindow = std::make_unique<html::TfrmHTML>();
        gWindow->SetPageFolder(QStringLiteral(JIGSAW_PAGES_DIR));
        if (!ShowAndWait(*gWindow)) {
            state.SkipWithError("the first page never completed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["peak_rss_before_MB"] = before / 1024;
        state.counters["peak_rss_after_MB"] = StatusKilobytes(self, "VmHWM") / 1024;
        state.counters["helper_processes_rss_MB"] =
            ChildrenResidentKilobytes(QString::number(QCoreApplication::applicationPid())) / 1024;
    }
}
BENCHMARK(BM_FirstPageShown)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A later page in the same window: hide, load, fill, fit, OnComplete.
void BM_NextPageShown(benchmark::State& state)
{
    if (!gWindow) {
        state.SkipWithError("needs the first page");
        return;
    }
    for (auto _ : state) {
        gWindow->hide();
        const auto start = std::chrono::steady_clock::now();
        if (!ShowAndWait(*gWindow)) {
            state.SkipWithError("a page never completed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_NextPageShown)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWindow.reset();
    return 0;
}
