/*
 * Opens a PulseAudio playback stream on a threaded main loop and feeds it through the owner's fill
 * function. Open builds the object and runs Connect, which starts the loop and waits, with the
 * loop's lock held, until first the context and then the stream report ready; OnStateChanged wakes
 * it, and any bad state fails the open. The stream starts corked: Play and Pause uncork and cork
 * it, and DropQueued flushes it. OnWrite runs on the loop's thread whenever the server asks, hands
 * the fill function a buffer of whole frames, and writes that buffer back.
 */
#include "sound/PulseStream.h"

#include <pulse/pulseaudio.h>

namespace sound {

namespace {

// Asked for at a time, in milliseconds.
constexpr int kRequestMs = 250;

// Rounds down to whole frames by dividing into frames before scaling by the time. For example, at
// 44100 Hz stereo (176400 bytes a second, 4-byte frames) and 250 ms: 44100 frames, times 250, over
// 1000, gives 11025 frames, which is 44100 bytes.
uint32_t Bytes(int bytesPerSecond, int frameBytes, int ms)
{
    return static_cast<uint32_t>(bytesPerSecond / frameBytes * ms / 1000 * frameBytes);
}

// Cork and flush are not waited on, so only the reference is dropped; a null operation, from a
// failed request, is ignored.
void Finish(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}

} // namespace

TPulseStream::TPulseStream(int sampleRate, int channels, TFill fill)
    : frameBytes_(channels * 2), bytesPerSecond_(sampleRate * channels * 2), fill_(std::move(fill))
{
}

std::unique_ptr<TPulseStream> TPulseStream::Open(const char* name, int sampleRate, int channels, TFill fill)
{
    std::unique_ptr<TPulseStream> stream(new TPulseStream(sampleRate, channels, std::move(fill)));
    if (!stream->Connect(name))
        return nullptr;
    return stream;
}

template <typename TSource>
void TPulseStream::OnStateChanged(TSource*, void* self)
{
    // Only wakes the waiting thread; Connect rereads the state itself, so one callback serves both
    // the context and the stream.
    pa_threaded_mainloop_signal(static_cast<TPulseStream*>(self)->loop_, 0);
}

bool TPulseStream::Connect(const char* name)
{
    loop_ = pa_threaded_mainloop_new();
    if (!loop_)
        return false;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), name);
    if (!context_)
        return false;
    pa_context_set_state_callback(context_, OnStateChanged<pa_context>, this);
    // With no autospawn, no server is started when none is running, and Open then returns null.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    // The lock is taken before the loop thread starts, so a state callback cannot signal between a
    // state check and the wait; pa_threaded_mainloop_wait releases the lock while waiting.
    TLock lock(*this);
    if (pa_threaded_mainloop_start(loop_) < 0)
        return false;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state))
            return false;
        pa_threaded_mainloop_wait(loop_);
    }

    // Rate and channel count are recovered from the stored byte figures, e.g. 176400 / 4 = 44100
    // Hz and 4 / 2 = 2 channels.
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<uint32_t>(bytesPerSecond_ / frameBytes_),
                              static_cast<uint8_t>(frameBytes_ / 2)};
    stream_ = pa_stream_new(context_, name, &spec, nullptr);
    if (!stream_)
        return false;
    pa_stream_set_state_callback(stream_, OnStateChanged<pa_stream>, this);
    pa_stream_set_write_callback(stream_, OnWrite, this);
    // In field order these are maxlength, tlength, prebuf, minreq and fragsize; the unset ones
    // take the server's defaults.
    const uint32_t unset = static_cast<uint32_t>(-1);
    pa_buffer_attr attr{unset, Bytes(bytesPerSecond_, frameBytes_, kQueuedMs), unset,
                        Bytes(bytesPerSecond_, frameBytes_, kRequestMs), unset};
    // Corked at the start, nothing is heard until Play; ADJUST_LATENCY asks the server to fit its
    // latency to the requested sizes.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0)
        return false;
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        if (state == PA_STREAM_READY)
            return true;
        if (!PA_STREAM_IS_GOOD(state))
            return false;
        pa_threaded_mainloop_wait(loop_);
    }
}

TPulseStream::~TPulseStream()
{
    if (!loop_)
        return;
    // The loop thread is stopped first, so no callback runs while the stream and context are taken
    // down.
    pa_threaded_mainloop_stop(loop_);
    if (stream_) {
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_threaded_mainloop_free(loop_);
}

TPulseStream::TLock::TLock(const TPulseStream& stream) : loop_(stream.loop_)
{
    pa_threaded_mainloop_lock(loop_);
}

TPulseStream::TLock::~TLock()
{
    pa_threaded_mainloop_unlock(loop_);
}

void TPulseStream::Play()
{
    Cork(false);
}

void TPulseStream::Pause()
{
    Cork(true);
}

void TPulseStream::Cork(bool pause)
{
    Finish(pa_stream_cork(stream_, pause ? 1 : 0, nullptr, nullptr));
}

void TPulseStream::DropQueued()
{
    Finish(pa_stream_flush(stream_, nullptr, nullptr));
}

void TPulseStream::OnWrite(pa_stream* stream, size_t bytes, void* self)
{
    auto& me = *static_cast<TPulseStream*>(self);
    void* data = nullptr;
    // begin_write may change bytes to the size of the buffer it returns; if it fails, the request
    // is dropped.
    if (pa_stream_begin_write(stream, &data, &bytes) < 0 || !data)
        return;
    // Example: a 1022-byte request with 4-byte frames becomes 1020 bytes.
    bytes -= bytes % static_cast<size_t>(me.frameBytes_);
    if (bytes == 0) {
        pa_stream_cancel_write(stream);
        return;
    }
    // What stays queued before this request is all the server has left to play.
    const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream);
    // Example: a tlength of 88200 bytes (500 ms at 176400 bytes a second) and a request of 44100
    // bytes leave 44100 queued, so heardInMs is 250. A request at least as large as tlength gives
    // 0.
    const size_t queued = attr && attr->tlength > bytes ? attr->tlength - bytes : 0;
    const int heardInMs = static_cast<int>(queued * 1000 / static_cast<size_t>(me.bytesPerSecond_));
    me.fill_(TRequest{static_cast<char*>(data), bytes, heardInMs});
    pa_stream_write(stream, data, bytes, nullptr, 0, PA_SEEK_RELATIVE);
}

} // namespace sound
