#pragma once

#include <functional>

namespace graphics {

// Runs work over the rows [top, bottom) of a large area in bands, on this thread and on helper
// threads, and returns when every band is done. The helpers are made at the first large area
// and wait on a condition variable in between, so a still game pays nothing for them. An area
// of fewer than kMinPixels pixels, or a machine with one processor, runs here alone.
// work(bandTop, bandBottom) must touch only its own rows of what it writes and must not throw.
// A run started inside a band (a large draw within a banded pass) stays on that band's thread.
class TRowBands {
public:
    static constexpr long long kMinPixels = 256 * 1024;
    using TWork = std::function<void(int bandTop, int bandBottom)>;

    template <class Work>
    static void Run(int top, int bottom, int width, Work&& work)
    {
        // A small area calls work straight away; only a shared one goes through a std::function,
        // which holds a reference and allocates nothing.
        if (Shared(top, bottom, width))
            RunShared(top, bottom, std::ref(work));
        else if (top < bottom)
            work(top, bottom);
    }

private:
    static bool Shared(int top, int bottom, int width);
    static void RunShared(int top, int bottom, const TWork& work);
};

} // namespace graphics
