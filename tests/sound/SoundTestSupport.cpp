/*
 * Helpers for the sound tests: a private PulseAudio server, tone and tune files, a recorder of
 * what the server plays, and ffmpeg encoding. The server is a GoogleTest global environment,
 * started on first request by StartSoundServer and stopped in its TearDown after the last test.
 * Start exports PULSE_SERVER for this process once the server's socket answers, so audio clients
 * made afterwards reach the null sink; UseNoSoundServer instead points it at a socket that does
 * not exist. SinkRecorder runs parec on that sink's monitor and gathers its raw samples.
 */
#include "SoundTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace soundtest {

namespace {

class SoundServer : public ::testing::Environment {
public:
    // Returns an empty text once running; on any failure started_ stays false, so a later call
    // tries again.
    QString Start()
    {
        if (started_)
            return {};
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty())
            return QStringLiteral("pulseaudio is not installed (scripts/setup installs it)");
        if (!dir_.isValid())
            return QStringLiteral("no temporary folder for the sound server");
        // Home and runtime folders inside the temporary folder, so the server reads and writes
        // nothing of the user's.
        const QString home = dir_.filePath(QStringLiteral("home"));
        const QString runtime = dir_.filePath(QStringLiteral("run"));
        QDir().mkpath(home);
        QDir().mkpath(runtime);
        // The runtime folder is restricted to its owner.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString socket = runtime + QStringLiteral("/native");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
        // The child must not inherit a PULSE_SERVER that points elsewhere.
        env.remove(QStringLiteral("PULSE_SERVER"));
        process_ = std::make_unique<QProcess>();
        process_->setProcessEnvironment(env);
        // The server's errors appear in the test output.
        process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -n: no default configuration; --system=false works for root too.
        process_->start(program, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                                  QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--log-level=error"),
                                  QStringLiteral("-L"), QStringLiteral("module-null-sink"), QStringLiteral("-L"),
                                  QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
        if (!process_->waitForStarted(10000))
            return QStringLiteral("pulseaudio did not start: ") + process_->errorString();
        // Probes the socket on each round until a connection succeeds; an exited server ends the
        // wait early, and the check below then reports it.
        const bool ready = PumpUntil([&] {
            if (process_->state() != QProcess::Running)
                return true;
            QLocalSocket probe;
            probe.connectToServer(socket);
            return probe.waitForConnected(200);
        });
        if (!ready || process_->state() != QProcess::Running)
            return QStringLiteral("pulseaudio did not come up");
        // Set only after the socket answers, so no client in this process is directed to a server
        // that is not yet up.
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toLocal8Bit());
        started_ = true;
        return {};
    }

    // Ends the server gently, killing it if it is still running after 10 seconds.
    void TearDown() override
    {
        if (!process_)
            return;
        process_->terminate();
        if (!process_->waitForFinished(10000))
            process_->kill();
        process_->waitForFinished(5000);
        process_.reset();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    bool started_ = false;
};

// Owned by GoogleTest, which runs its TearDown after the last test.
SoundServer* const server = static_cast<SoundServer*>(::testing::AddGlobalTestEnvironment(new SoundServer));

// Little-endian, as WAV requires: 0x1234 becomes 0x34 then 0x12.
void PutU16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xFF)).append(char(v >> 8));
}

void PutU32(QByteArray& out, uint32_t v)
{
    PutU16(out, uint16_t(v & 0xFFFF));
    PutU16(out, uint16_t(v >> 16));
}

// Big-endian, as MIDI headers require.
void PutU32BigEndian(QByteArray& out, uint32_t v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// 44-byte header, then 16-bit mono samples at 22050 Hz; 1000 ms gives 22050 samples, a data size
// of 44100 and a RIFF size of 44136.
QByteArray ToneWav(int toneMs, int milliseconds, int frequency)
{
    constexpr int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    const int toneSamples = rate * toneMs / 1000;
    QByteArray wav("RIFF");
    PutU32(wav, 36 + samples * 2);
    wav.append("WAVEfmt ");
    PutU32(wav, 16);
    PutU16(wav, 1); // PCM
    PutU16(wav, 1); // mono
    PutU32(wav, rate);
    // Byte rate and block align for one 2-byte channel.
    PutU32(wav, rate * 2);
    PutU16(wav, 2);
    PutU16(wav, 16);
    wav.append("data");
    PutU32(wav, samples * 2);
    for (int i = 0; i < samples; ++i) {
        // Amplitude 8000, well above CountSounds' threshold of 1000; samples past toneSamples are
        // silent.
        const double value = i < toneSamples ? 8000.0 * std::sin(2 * M_PI * frequency * i / rate) : 0.0;
        // Casting to int16_t first keeps the two's-complement bits of negative samples.
        PutU16(wav, uint16_t(int16_t(std::lround(value))));
    }
    return wav;
}

} // namespace

QString StartSoundServer()
{
    return server->Start();
}

void UseNoSoundServer()
{
    // No server listens there, so audio clients fail to connect.
    qputenv("PULSE_SERVER", "unix:/nonexistent/jigsaw-no-sound-server");
}

QByteArray SineWav(int milliseconds, int frequency)
{
    return ToneWav(milliseconds, milliseconds, frequency);
}

QByteArray ToneThenQuietWav(int toneMs, int milliseconds)
{
    return ToneWav(toneMs, milliseconds, 440);
}

// Each note is a note-on at delta 0 with velocity 100 and a note-off 96 ticks later, then the
// track ends with an end-of-track event.
QByteArray MidiTune(int notes)
{
    QByteArray track;
    track.append("\x00\xC0\x00", 3); // piano
    for (int i = 0; i < notes; ++i) {
        // Keys 60, 62, ... 70, repeating every six notes.
        const char key = char(60 + 2 * (i % 6));
        track.append('\x00').append('\x90').append(key).append('\x64');
        track.append('\x60').append('\x80').append(key).append('\x00'); // 96 ticks later
    }
    track.append("\x00\xFF\x2F\x00", 4);

    QByteArray midi("MThd");
    PutU32BigEndian(midi, 6);
    midi.append("\x00\x00\x00\x01\x00\x60", 6); // format 0, one track, 96 ticks a quarter note
    midi.append("MTrk");
    // For 2 notes the track is 3 + 2 * 8 + 4 = 23 bytes.
    PutU32BigEndian(midi, uint32_t(track.size()));
    return midi + track;
}

SinkRecorder::SinkRecorder() : process_(std::make_unique<QProcess>())
{
    // The null sink of the private server is its default sink; its monitor hears everything
    // played. Small fragments, so that samples arrive while the test runs.
    process_->start(QStringLiteral("parec"),
                    {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=8000"), QStringLiteral("--channels=1"),
                     QStringLiteral("--latency-msec=20")});
}

SinkRecorder::~SinkRecorder()
{
    // Killed rather than terminated; the wait reaps the process.
    process_->kill();
    process_->waitForFinished(5000);
}

// True only when parec is running and at least one byte has arrived; false after 10 seconds
// without data or once parec has exited.
bool SinkRecorder::WaitUntilRecording()
{
    if (!process_->waitForStarted(10000))
        return false;
    return PumpUntil([&] { return !Samples().isEmpty() || process_->state() != QProcess::Running; }, 10000) &&
           process_->state() == QProcess::Running;
}

const QByteArray& SinkRecorder::Samples()
{
    // Appends whatever parec has written since the last call; the reference stays valid only until
    // the next call.
    samples_ += process_->readAllStandardOutput();
    return samples_;
}

int SinkRecorder::CountSounds(int gapMs)
{
    // At 8000 Hz a 5 ms window is 40 samples; a sine of amplitude 8000 has an RMS near 5657, far
    // above the threshold.
    constexpr int rate = 8000, window = rate / 200; // 5 ms
    constexpr double loud = 1000.0;                 // the test tones peak at 8000
    const QByteArray& bytes = Samples();
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
    // An odd trailing byte and a final partial window are ignored.
    const int count = static_cast<int>(bytes.size() / 2);
    // quietMs starts at gapMs so the first loud window counts; with gapMs 20, three quiet windows
    // (15 ms) between loud ones merge them into one sound, four (20 ms) split them.
    int sounds = 0, quietMs = gapMs;
    for (int start = 0; start + window <= count; start += window) {
        double energy = 0;
        for (int i = start; i < start + window; ++i)
            energy += double(samples[i]) * samples[i];
        if (std::sqrt(energy / window) > loud) {
            if (quietMs >= gapMs)
                ++sounds;
            quietMs = 0;
        } else {
            quietMs += 5;
        }
    }
    return sounds;
}

bool FfmpegAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

QByteArray EncodeWithFfmpeg(const QByteArray& wav, const QString& extension)
{
    // The folder and both files are removed when it goes out of scope on return.
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.wav"));
    const QString out = dir.filePath(QStringLiteral("out.") + extension);
    QFile file(in);
    if (!FfmpegAvailable() || !file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
        return {};
    file.close();
    QProcess ffmpeg;
    // ffmpeg picks the output format from the extension; -y overwrites without asking.
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                            QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), in, out});
    // Up to two minutes for ffmpeg; a timeout or non-zero exit gives an empty result.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return {};
    QFile result(out);
    return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
}

} // namespace soundtest
