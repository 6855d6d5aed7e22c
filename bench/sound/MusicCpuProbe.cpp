// Plays a game's background music looped and prints the CPU time this process spent in two
// windows of SECONDS seconds, as percentages of one core: the first starts a second after the
// music (the first round of the tune), the second at LATER seconds (a later round; by default
// right after the first window). Then 1 when the music still played at the end, else 0. With
// "none" it measures an idle sound engine for the baseline. Runs against whatever sound
// server PULSE_SERVER names (music_cpu.sh starts a private one with a null sink).
//     sound-cpu-probe (GAME.prj | none) SECONDS [LATER]
#include "package/JigsawProject2.h"
#include "package/PackagedProject.h"
#include "rtl/MemoryStream.h"
#include "sound/PzSoundEngine.h"

#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Registers the project's music (the sound of slot 0) as event 1; false when it has none.
bool AddMusic(const std::string& path, sound::TPzSoundEventCollection& sounds)
{
    package::TJigsawProject2 project;
    package::LoadGameFile(path, project);
    for (const package::TSoundSlot& slot : project.SoundSlots) {
        if (slot.index != 0 || slot.soundIds.empty())
            continue;
        for (auto it = project.Sounds.rbegin(); it != project.Sounds.rend(); ++it) {
            if (it->id != slot.soundIds.front())
                continue;
            rtl::TMemoryStream stream(it->data.data(), it->data.size());
            sounds.AddEvent(1, stream, project.SoundFormats.FormatOf(static_cast<int32_t>(it->id)));
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: sound-cpu-probe (GAME.prj | none) SECONDS [LATER]\n");
        return 2;
    }
    const std::string source = argv[1];
    const int seconds = std::stoi(argv[2]);
    const int later = argc == 4 ? std::max(std::stoi(argv[3]), 1 + seconds) : 1 + seconds;
    QObject owner;
    sound::TPzSoundEventCollection sounds;
    sounds.SetOwnerControl(&owner);
    if (source != "none") {
        if (!AddMusic(source, sounds)) {
            std::fprintf(stderr, "%s has no music\n", source.c_str());
            return 1;
        }
        sounds.PrepareAll();
        if (!sounds.FindEvent(1)->Player()->isOpen()) {
            std::fprintf(stderr, "the music does not open: no sound server?\n");
            return 1;
        }
        sounds.Play(1, -1);
    }
    // A second to settle (the sound server connection, the first buffers) before the first.
    const int starts[] = {1, later};
    double percent[2] = {};
    for (int w = 0; w < 2; ++w) {
        QTimer::singleShot(starts[w] * 1000, [&, w] {
            const double cpu = CpuSeconds();
            const auto wall = std::chrono::steady_clock::now();
            QTimer::singleShot(seconds * 1000, [&, w, cpu, wall] {
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
                percent[w] = 100.0 * (CpuSeconds() - cpu) / elapsed;
                if (w == 1)
                    app.quit();
            });
        });
    }
    app.exec();
    const bool playing = source == "none" || sounds.FindEvent(1)->Player()->isPlaying();
    std::printf("%.3f %.3f %d\n", percent[0], percent[1], playing ? 1 : 0);
    sounds.Clear();
    return 0;
}
