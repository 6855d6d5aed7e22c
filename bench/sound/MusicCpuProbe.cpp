// Plays a game's background music looped for a while and prints the CPU time this process
// spent meanwhile, as a percentage of one core. With "none" it measures an idle sound engine
// for the baseline. Runs against whatever sound server PULSE_SERVER names (music_cpu.sh
// starts a private one with a null sink).
//     sound-cpu-probe (GAME.prj | none) SECONDS
#include "package/JigsawProject2.h"
#include "package/PackagedProject.h"
#include "rtl/MemoryStream.h"
#include "sound/PzSoundEngine.h"

#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>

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
    if (argc != 3) {
        std::fprintf(stderr, "usage: sound-cpu-probe (GAME.prj | none) SECONDS\n");
        return 2;
    }
    const std::string source = argv[1];
    const int seconds = std::stoi(argv[2]);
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
    // A second to settle (the sound server connection, the first buffers), then the window.
    double cpuStart = 0;
    std::chrono::steady_clock::time_point wallStart;
    QTimer::singleShot(1000, [&] {
        cpuStart = CpuSeconds();
        wallStart = std::chrono::steady_clock::now();
    });
    QTimer::singleShot(1000 + seconds * 1000, [&] { app.quit(); });
    app.exec();
    const double cpu = CpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const bool playing = source == "none" || sounds.FindEvent(1)->Player()->isPlaying();
    std::printf("%.3f %d\n", 100.0 * cpu / wall, playing ? 1 : 0);
    sounds.Clear();
    return 0;
}
