#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

class Compositor;
class Sound;

// One limit for what the app keeps decoded to show and play: art, text (glyph) and code-shape rasters,
// bitmap textures, the drawToBitmap drawer's rasters and surface, and decoded sounds. Checked after
// every frame the runtime steps: what the rest holds is taken from the art rasters' share (the leaf
// cache drops its least recently used rasters, never one the frame used, also while a new screen is
// being rasterised), and when the whole is still over the limit the decoded sounds not playing go.
class MemoryBudget {
public:
    struct Use {
        std::size_t art = 0, text = 0, shapes = 0, bitmaps = 0, drawer = 0, sounds = 0;
        std::size_t total() const { return art + text + shapes + bitmaps + drawer + sounds; }
    };
    static constexpr std::size_t DEFAULT_LIMIT = std::size_t(48) << 20;
    std::size_t limit = DEFAULT_LIMIT;

    // After a frame: counts what is held (the art at its highest since the last count), keeps the
    // highest total, sets the art rasters' share for the next frames, and drops idle sounds when over.
    // `drawing` is null when nothing draws (only the sounds are counted then).
    void afterFrame(Compositor* drawing, Sound& sound);
    const Use& now() const { return now_; }
    const Use& peak() const { return peak_; }  // the counts at the highest total so far
    std::uint64_t soundReleases() const { return soundReleases_; }
    std::string report() const;  // one line for --stats

private:
    Use now_, peak_;
    std::uint64_t soundReleases_ = 0;
    bool over_ = false;
};

}  // namespace rt
