/*
 * Encodes Audio into an Ogg Vorbis file and decodes such a file back into Audio. In write, samples
 * go through the analysis buffer, blocks, packets and pages to the file, after three header
 * packets. read appends the decoded floats channel by channel. Both hold their library state in an
 * owner that releases it on early returns too.
 */
#include "OggVorbis.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace soundgen {

namespace {
// libvorbis' encoder state, released in reverse order whatever happens.
struct Encoder {
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    ogg_stream_state os;
    // Set once vd, vb and os have all been initialised. If vorbis_analysis_init fails it is still
    // false, and the destructor leaves those three alone.
    bool dsp = false;
    Encoder() {
        vorbis_info_init(&vi);
        vorbis_comment_init(&vc);
    }
    ~Encoder() {
        if (dsp) {
            // vb refers to vd and vd refers to vi, so each is cleared before the one it depends
            // on.
            ogg_stream_clear(&os);
            vorbis_block_clear(&vb);
            vorbis_dsp_clear(&vd);
        }
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }
    // A copy would free the same library memory twice, and its internal pointers would still lead
    // to the first object.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};
}  // namespace

bool OggVorbis::write(const std::string& path, const Audio& audio, float quality, int rate) {
    std::ofstream out(path, std::ios::binary);
    if (!out || audio.frames() == 0) return false;
    const int channels = audio.channels();
    auto e = std::make_unique<Encoder>();
    if (vorbis_encode_init_vbr(&e->vi, channels, rate, quality) != 0) return false;
    vorbis_comment_add_tag(&e->vc, "ENCODER", "kelvanto soundgen");
    if (vorbis_analysis_init(&e->vd, &e->vi) != 0) return false;
    vorbis_block_init(&e->vd, &e->vb);
    ogg_stream_init(&e->os, 0x4b56);  // a fixed serial: the same recipe gives the same bytes
    e->dsp = true;

    auto writePage = [&](const ogg_page& og) {
        out.write(reinterpret_cast<const char*>(og.header), og.header_len);
        out.write(reinterpret_cast<const char*>(og.body), og.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e->vd, &e->vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&e->os, &header);
    ogg_stream_packetin(&e->os, &comments);
    ogg_stream_packetin(&e->os, &codebooks);
    // Vorbis in Ogg needs its audio to begin on a fresh page, so the headers are flushed out even
    // though their last page isn't full.
    ogg_page og;
    while (ogg_stream_flush(&e->os, &og) != 0) writePage(og);

    const size_t chunk = 4096;
    bool eos = false;
    // 10000 frames go in as 4096, 4096 and 1808, then a pass with n = 0 tells the encoder that the
    // input has ended.
    for (size_t at = 0; !eos;) {
        const size_t n = std::min(chunk, audio.frames() - at);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&e->vd, static_cast<int>(n));
            for (int c = 0; c < channels; ++c)
                for (size_t i = 0; i < n; ++i) buf[c][i] = static_cast<float>(audio.ch[c][at + i]);
        }
        vorbis_analysis_wrote(&e->vd, static_cast<int>(n));  // 0: end of stream
        at += n;
        // Blocks overlap and vary in size, so one chunk may yield none or several; the loop drains
        // what is ready before more samples go in.
        while (vorbis_analysis_blockout(&e->vd, &e->vb) == 1) {
            vorbis_analysis(&e->vb, nullptr);
            vorbis_bitrate_addblock(&e->vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&e->vd, &op) == 1) {
                ogg_stream_packetin(&e->os, &op);
                // pageout hands over a page when it is full or ends the stream; a part-filled one
                // waits for more packets.
                while (!eos && ogg_stream_pageout(&e->os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // If the last packets brought no end-of-stream page, write what is left and stop, or the
        // loop would go on with n = 0 for ever.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&e->os, &og) != 0) writePage(og);
            eos = true;
        }
    }
    return static_cast<bool>(out);
}

bool OggVorbis::read(const std::string& path, Audio& audio, int& rate) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    // Made only after a successful open. ov_clear also closes the file, so each return below
    // releases both.
    std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> guard(&vf, ov_clear);
    const vorbis_info* vi = ov_info(&vf, -1);
    if (!vi || vi->channels < 1) return false;
    rate = static_cast<int>(vi->rate);
    audio.ch.assign(static_cast<size_t>(vi->channels), {});
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // n counts frames per channel and is often under 4096. pcm points into the decoder's own
        // buffers, which the next call may reuse, so the samples are copied out at once.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        // Any decoding error fails the whole read; audio then holds just the frames decoded before
        // it.
        if (n < 0) return false;
        if (n == 0) break;
        for (int c = 0; c < vi->channels; ++c) audio.ch[c].insert(audio.ch[c].end(), pcm[c], pcm[c] + n);
    }
    return audio.frames() > 0;
}

}  // namespace soundgen
