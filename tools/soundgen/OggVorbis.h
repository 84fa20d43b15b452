#pragma once
// Ogg Vorbis files for the music: written with libvorbisenc, read back with libvorbisfile.
#include <string>

#include "Synth.h"

namespace soundgen {

class OggVorbis {
public:
    // VBR quality -0.1 .. 1 (libvorbis' scale); the stream ends exactly at the last frame.
    static bool write(const std::string& path, const Audio& audio, float quality, int rate = RATE);
    // Decodes a whole file; false when it is not Ogg Vorbis. `rate` gets the stream's rate.
    static bool read(const std::string& path, Audio& audio, int& rate);
};

}  // namespace soundgen
