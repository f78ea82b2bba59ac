/*
 * Encodes a mono float buffer into an OGG Vorbis file and decodes such a file back to mono. On the
 * way out, samples pass through libvorbis as blocks, then packets, then Ogg pages, and each page
 * goes to disk as soon as it is complete. On the way in, the channels are averaged and the file's
 * own rate is handed back, which need not equal Rate. A file that cannot be opened throws in both
 * directions.
 */
#include "tools/sfx/OggIo.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace synth {

void WriteOgg(const std::filesystem::path& file, const Buffer& mono, float quality) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, Rate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("vorbis encoder refused the settings");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "pathpaw-sfx");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A fixed serial keeps the build's output the same on every run.
  ogg_stream_init(&os, 0x70617468);
  ogg_page og;
  ogg_packet op;
  auto writePage = [&] {
    out.write(reinterpret_cast<const char*>(og.header), og.header_len);
    out.write(reinterpret_cast<const char*>(og.body), og.body_len);
  };
  {
    // The three header packets must lead the stream in this order. Flushing closes their last page
    // even if it is not full, so audio starts on a fresh page, as Vorbis in Ogg requires.
    ogg_packet h, hc, hcode;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    while (ogg_stream_flush(&os, &og)) writePage();
  }
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // A buffer of 10000 samples goes in as 4096, 4096 and 1808, then one more pass has n = 0. An
    // empty buffer starts with that last pass.
    const size_t n = std::min<size_t>(4096, mono.size() - pos);
    if (n == 0) {
      // Zero samples tells the encoder that the input has ended, which lets it mark the final
      // packet as end of stream.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::copy(mono.begin() + pos, mono.begin() + pos + n, buf[0]);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          writePage();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // Ends the loop if the final pass brought out no end-of-stream page; otherwise n would stay 0
    // and the loop would not finish.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &og)) writePage();
      eos = true;
    }
  }
  // The info struct goes last because the encoder state set up from it refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  if (!out) throw std::runtime_error("write failed: " + file.string());
}

Buffer ReadOgg(const std::filesystem::path& file, int& rate) {
  OggVorbis_File vf;
  if (ov_fopen(file.string().c_str(), &vf) != 0) throw std::runtime_error("not an OGG Vorbis file: " + file.string());
  vorbis_info* vi = ov_info(&vf, -1);
  rate = static_cast<int>(vi->rate);
  const int channels = vi->channels;
  Buffer out;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    for (long i = 0; i < n; ++i) {
      float s = 0;
      for (int c = 0; c < channels; ++c) s += pcm[c][i];
      // Averaging keeps the mix in the range of its channels: 0.5 and 0.3 give 0.4.
      out.push_back(s / channels);
    }
  }
  ov_clear(&vf);
  return out;
}

}  // namespace synth
