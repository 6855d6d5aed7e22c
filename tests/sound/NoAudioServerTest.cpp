// Without any sound server every call returns promptly and nothing plays.
#include "SoundTestSupport.h"

#include "rtl/MemoryStream.h"
#include "sound/PzSoundEngine.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace sound;
using package::TPzSoundFormat;

TEST(NoAudioServer, EveryCallReturnsAndTheGameStaysSilent)
{
    soundtest::UseNoSoundServer();
    QObject owner;
    TPzSoundEventCollection sounds;
    sounds.SetOwnerControl(&owner);
    const QByteArray wav = soundtest::SineWav(300), midi = soundtest::MidiTune(2);
    // The WAV bytes stand in for MP3 and WMA too: nothing gets far enough to decode them.
    const std::pair<uint16_t, TPzSoundFormat> events[] = {{1, TPzSoundFormat::pzsfMIDI},
                                                          {100, TPzSoundFormat::pzsfWAV},
                                                          {101, TPzSoundFormat::pzsfMP3},
                                                          {102, TPzSoundFormat::pzsfWMA}};
    QElapsedTimer clock;
    clock.start();
    for (const auto& [id, format] : events) {
        const QByteArray& bytes = format == TPzSoundFormat::pzsfMIDI ? midi : wav;
        rtl::TMemoryStream stream(bytes.constData(), static_cast<size_t>(bytes.size()));
        sounds.AddEvent(id, stream, format);
    }
    sounds.PrepareAll();
    int finished = 0;
    for (const auto& [id, format] : events) {
        TPzSoundEventItem* item = sounds.FindEvent(id);
        ASSERT_TRUE(item->Prepared());
        EXPECT_FALSE(item->Player()->isOpen());
        item->Player()->OnFinished = [&](TPzMediaPlayer*) { ++finished; };
        sounds.Play(id, id == 1 ? -1 : 1);
    }
    EXPECT_TRUE(sounds.FindEvent(1)->Looping()); // asked to loop, though it cannot be heard
    sounds.PauseAll();
    sounds.ResumeAll();
    sounds.SetEnabled(false);
    sounds.SetEnabled(true);
    sounds.Play(1, -1);
    QCoreApplication::processEvents();
    for (const auto& [id, format] : events) {
        EXPECT_FALSE(sounds.FindEvent(id)->Player()->isPlaying());
        EXPECT_EQ(sounds.FindEvent(id)->Player()->Length(), 0);
    }
    EXPECT_EQ(finished, 0);
    sounds.Clear();
    // Generous: a hang would take far longer; typical runs take milliseconds.
    EXPECT_LT(clock.elapsed(), 10000);
}
