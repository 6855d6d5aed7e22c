#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <cstdint>
#include <memory>

class QProcess;

namespace soundtest {

// Runs the event loop until the condition holds or the deadline passes; generous deadlines,
// since the machine may be busy.
template <typename Condition>
bool PumpUntil(Condition condition, int deadlineMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < deadlineMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return condition();
}

// Starts (once per process) a private PulseAudio server with a null sink and points this
// process at it; it is stopped when the test program ends. Returns an error text, empty on
// success. Must run before anything asks Qt for audio devices.
QString StartSoundServer();
// Points this process at a sound server that does not exist.
void UseNoSoundServer();

// Records what the private sound server's null sink plays, from its monitor, as 8 kHz mono
// samples. Recording starts when the object is made; Samples() takes what has arrived.
class SinkRecorder {
public:
    SinkRecorder();
    ~SinkRecorder();
    // False when the recorder could not start or has not delivered any sound data yet.
    bool WaitUntilRecording();
    const QByteArray& Samples();
    // The number of separate sounds heard: runs of 5 ms windows louder than the threshold,
    // separated by at least `gapMs` of quiet.
    int CountSounds(int gapMs = 20);

private:
    std::unique_ptr<QProcess> process_;
    QByteArray samples_;
};

// A mono 16-bit PCM WAV file holding a sine tone.
QByteArray SineWav(int milliseconds, int frequency = 440);
// A WAV file like an effect with a long quiet tail: `toneMs` of sine tone, then silence up to
// `milliseconds`.
QByteArray ToneThenQuietWav(int toneMs, int milliseconds);
// A format 0 MIDI file: a program change and `notes` quarter notes at 120 beats a minute, 96
// ticks a quarter note, so its length is notes * 96 ticks and notes / 2 seconds.
QByteArray MidiTune(int notes);
// Encodes a WAV with Debian's ffmpeg into the format of the extension ("mp3", "wma"). Empty
// when ffmpeg is missing or fails.
QByteArray EncodeWithFfmpeg(const QByteArray& wav, const QString& extension);
bool FfmpegAvailable();

} // namespace soundtest
