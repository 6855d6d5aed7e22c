#pragma once

#include <cstddef>
#include <functional>
#include <memory>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace sound {

// A playback stream of interleaved 16-bit samples to the sound server, on PulseAudio's own
// main loop thread. The server asks for samples about four times a second and keeps half a
// second queued, so a playing stream costs a few wake-ups a second where Qt's audio sink
// wakes fifty times. Starts paused.
//
// The fill function runs on the stream's thread with the stream's lock held. The owner holds
// the same lock (TLock) while it changes anything the fill function reads.
class TPulseStream {
public:
    struct TRequest {
        char* data;
        size_t bytes;  // whole frames
        int heardInMs; // how long until the request's first sample is heard, roughly
    };
    using TFill = std::function<void(const TRequest&)>;
    // What the server keeps queued while playing.
    static constexpr int kQueuedMs = 500;

    // Nothing when no sound server answers; none is started for it.
    static std::unique_ptr<TPulseStream> Open(const char* name, int sampleRate, int channels, TFill fill);
    ~TPulseStream();
    TPulseStream(const TPulseStream&) = delete;
    TPulseStream& operator=(const TPulseStream&) = delete;

    class TLock {
    public:
        explicit TLock(const TPulseStream& stream);
        ~TLock();
        TLock(const TLock&) = delete;
        TLock& operator=(const TLock&) = delete;

    private:
        pa_threaded_mainloop* loop_;
    };

    // With the lock held.
    void Play();
    void Pause();
    // Drops what is queued and not yet heard: what is filled next is heard at once.
    void DropQueued();

private:
    TPulseStream(int sampleRate, int channels, TFill fill);
    bool Connect(const char* name);
    void Cork(bool pause);
    // The context's and the stream's state changes wake the thread waiting in Connect.
    template <typename TSource>
    static void OnStateChanged(TSource* source, void* self);
    static void OnWrite(pa_stream* stream, size_t bytes, void* self);

    const int frameBytes_;
    const int bytesPerSecond_;
    TFill fill_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
};

} // namespace sound
