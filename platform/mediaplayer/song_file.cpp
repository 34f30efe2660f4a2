/*
 * Makes sample songs by synthesizing a chord and encoding it with libavcodec into a container
 * built in memory, and turns a user's audio file into a NewSong after libavformat has inspected
 * it. encodeChord opens the encoder, adds the stream, writes the header and sets up a converter
 * from interleaved float stereo to the encoder's format. It then feeds the chord frame by frame,
 * flushes the encoder and finishes the file. Failures are thrown as exceptions, and libav failures
 * carry libav's error text.
 */
#include "mediaplayer/song_file.h"

#include "avfoundation/audio_file.h"
#include "avfoundation/libav.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace mediaplayer {

namespace {

namespace libav = avfoundation::libav;

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr std::int64_t kBitRate = 128000;
// Frame length used when the encoder does not fix one, as with PCM or with encoders that accept
// any size.
constexpr int kSamplesPerFrameOfPCM = 1024;
// 0.02 s is 882 samples at 44100 Hz. The level ramps over that many samples at each end.
constexpr double kFadeSeconds = 0.02;
constexpr double kChordHertz[] = {220.0, 277.18, 329.63}; // A major: A3, C#4, E4
// Three notes at 0.2 each peak at 0.6 together, below full scale.
constexpr double kChordLevel = 0.2;                       // of full scale, for each note

// libav's free functions take a pointer to the pointer, so each deleter passes the address of its
// copy.
struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct ResamplerFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

[[noreturn]] void fail(std::string_view what, int status) {
    throw std::runtime_error(std::string(what) + ": " + libav::errorText(status));
}

// The chord's samples from `first` on, `count` of them, interleaved stereo.
std::vector<float> chordSamples(std::int64_t first, int count, std::int64_t total) {
    // count samples × 2 channels, interleaved left then right.
    std::vector<float> out(static_cast<std::size_t>(count) * kChannels);
    const double fade = kFadeSeconds * kSampleRate;
    for (int i = 0; i < count; ++i) {
        std::int64_t n = first + i;
        double t = static_cast<double>(n) / kSampleRate;
        double value = 0;
        for (double hertz : kChordHertz)
            value += kChordLevel * std::sin(2 * std::numbers::pi * hertz * t);
        // edge is the distance to the nearer end of the song. With total 10000, n = 0 is silent, n
        // = 441 plays at half level (441 / 882) and n = 5000 plays at full level.
        double edge = static_cast<double>(std::min(n, total - 1 - n));
        if (edge < fade)
            value *= std::max(0.0, edge) / fade;
        for (int c = 0; c < kChannels; ++c)
            out[static_cast<std::size_t>(i) * kChannels + static_cast<std::size_t>(c)] =
                static_cast<float>(value);
    }
    return out;
}

// Prefers 44100 Hz. A codec that lists rates without 44100 gets the first rate it lists, and a
// codec with no list is assumed to accept 44100.
int sampleRateFor(const AVCodec* codec) {
    if (!codec->supported_samplerates)
        return kSampleRate;
    for (const int* rate = codec->supported_samplerates; *rate; ++rate)
        if (*rate == kSampleRate)
            return kSampleRate;
    return codec->supported_samplerates[0];
}

// PCM codecs are recognized by the "pcm_" prefix of their name. They are given no bit rate.
bool isPCM(AVCodecID id) {
    return avcodec_get_name(id) && std::string_view(avcodec_get_name(id)).starts_with("pcm_");
}

// Sends a frame (nullptr: the end) and writes every packet the encoder then has.
void encode(AVCodecContext* encoder, AVFrame* frame, AVFormatContext* output) {
    // After one frame is sent, the loop drains every ready packet. EAGAIN means the encoder needs
    // more input, and EOF follows the final flush.
    int status = avcodec_send_frame(encoder, frame);
    if (status < 0)
        fail("encoding", status);
    libav::Packet packet;
    for (;;) {
        status = avcodec_receive_packet(encoder, packet.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            return;
        if (status < 0)
            fail("encoding", status);
        packet.get()->stream_index = 0;
        // Packet times are in the encoder's 1/rate units and are converted to the stream's time
        // base, which writing the header may have changed.
        av_packet_rescale_ts(packet.get(), encoder->time_base, output->streams[0]->time_base);
        status = av_write_frame(output, packet.get());
        // Unreferencing after each write lets the same packet be reused for the next receive.
        av_packet_unref(packet.get());
        if (status < 0)
            fail("writing", status);
    }
}

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The library's kind of a file that libavformat read; "" for a container it does not hold.
std::string kindOf(const avfoundation::AudioFileInfo& info) {
    // Maps libavformat's demuxer names to the extensions the library uses. The MP4 family reports
    // one combined name, which becomes "m4a".
    if (info.formatName == "mp3")
        return "mp3";
    if (info.formatName == "mov,mp4,m4a,3gp,3g2,mj2")
        return "m4a";
    if (info.formatName == "wav")
        return "wav";
    if (info.formatName == "aiff")
        return "aif";
    if (info.formatName == "aac")
        return "aac";
    return {};
}

} // namespace

std::string mp3EncoderName() {
    // libmp3lame is tried before libshine. The result is "" when neither is built in.
    for (const char* name : {"libmp3lame", "libshine"})
        if (avcodec_find_encoder_by_name(name))
            return name;
    return {};
}

std::string encodeChord(std::string_view muxer, std::string_view encoderName, double seconds) {
    const AVCodec* codec = avcodec_find_encoder_by_name(std::string(encoderName).c_str());
    if (!codec)
        throw std::runtime_error("this libavcodec has no encoder " + std::string(encoderName));
    libav::OutputFile output;
    if (std::string error = output.createInMemory(std::string(muxer)); !error.empty())
        throw std::runtime_error(error);

    // The unique_ptrs free the encoder, resampler and frames on every exception path as well as on
    // success.
    std::unique_ptr<AVCodecContext, CodecContextFree> encoder(avcodec_alloc_context3(codec));
    if (!encoder)
        throw std::bad_alloc();
    const int rate = sampleRateFor(codec);
    encoder->sample_rate = rate;
    av_channel_layout_default(&encoder->ch_layout, kChannels);
    // Uses the first sample format the codec lists, or 16-bit signed when it lists none. The
    // resampler converts to whichever one is chosen.
    encoder->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    if (!isPCM(codec->id))
        encoder->bit_rate = kBitRate;
    encoder->time_base = AVRational{1, rate};
    // Bit-exact mode asks libav for output that does not vary between runs.
    encoder->flags |= AV_CODEC_FLAG_BITEXACT;
    // Containers that keep codec headers out of band need the encoder to put them in the stream
    // parameters instead.
    if (output.get()->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int status = avcodec_open2(encoder.get(), codec, nullptr); status < 0)
        fail("opening the encoder " + std::string(encoderName), status);

    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (!stream)
        throw std::bad_alloc();
    if (int status = avcodec_parameters_from_context(stream->codecpar, encoder.get()); status < 0)
        fail("stream parameters", status);
    // Set before the header is written, so the muxer starts from the encoder's 1/rate.
    stream->time_base = encoder->time_base;
    if (std::string error = output.writeHeader(); !error.empty())
        throw std::runtime_error(error);

    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, kChannels);
    SwrContext* rawResampler = nullptr;
    // Both sides use the same rate, so only the channel layout and the sample format change, for
    // example interleaved float to the planar float that AAC encoders list.
    if (int status = swr_alloc_set_opts2(&rawResampler, &encoder->ch_layout, encoder->sample_fmt, rate,
                                         &stereo, AV_SAMPLE_FMT_FLT, rate, 0, nullptr);
        status < 0)
        fail("sample conversion", status);
    std::unique_ptr<SwrContext, ResamplerFree> resampler(rawResampler);
    if (int status = swr_init(resampler.get()); status < 0)
        fail("sample conversion", status);

    // Encoders with a fixed frame size dictate frameSamples. Others take 1024. For 2 s at 44100 Hz
    // there are 88200 samples: 86 full frames of 1024 and a last frame of 136.
    const bool anySize = codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    const int frameSamples =
        encoder->frame_size > 0 && !anySize ? encoder->frame_size : kSamplesPerFrameOfPCM;
    // When the codec accepts neither variable frames nor a short last frame, that last frame of
    // 136 samples is padded with silence to 1024.
    const bool shortLastFrame = anySize || (codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
    // A negative duration gives 0 samples. The loop is then skipped and only the flush, header and
    // trailer are written.
    const auto total = static_cast<std::int64_t>(std::llround(std::max(0.0, seconds) * rate));
    for (std::int64_t at = 0; at < total; at += frameSamples) {
        int count = static_cast<int>(std::min<std::int64_t>(frameSamples, total - at));
        std::vector<float> samples = chordSamples(at, count, total);
        if (count < frameSamples && !shortLastFrame) {
            samples.resize(static_cast<std::size_t>(frameSamples) * kChannels, 0.0f); // silence to the end
            count = frameSamples;
        }
        std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
        if (!frame)
            throw std::bad_alloc();
        frame->nb_samples = count;
        frame->format = encoder->sample_fmt;
        frame->sample_rate = rate;
        if (int status = av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout); status < 0)
            fail("frame", status);
        if (int status = av_frame_get_buffer(frame.get(), 0); status < 0)
            fail("frame", status);
        const auto* source = reinterpret_cast<const std::uint8_t*>(samples.data());
        if (int status = swr_convert(resampler.get(), frame->data, count, &source, count); status < 0)
            fail("sample conversion", status);
        // pts counts samples from the start, because the time base is 1/rate.
        frame->pts = at;
        encode(encoder.get(), frame.get(), output.get());
    }
    // A null frame flushes the encoder so that its buffered packets are written before the
    // trailer.
    encode(encoder.get(), nullptr, output.get());
    if (std::string error = output.finish(); !error.empty())
        throw std::runtime_error(error);
    return output.bytes();
}

// Maps each kind to a muxer and an encoder: m4a is AAC in the "ipod" muxer, aac is raw ADTS, and
// wav and aif are 16-bit PCM in little-endian and big-endian order. Any other kind throws
// invalid_argument.
std::string sampleSongBytes(std::string_view kind, double seconds) {
    if (kind == "mp3") {
        std::string encoder = mp3EncoderName();
        if (encoder.empty())
            throw std::runtime_error("this libavcodec has no MP3 encoder (neither LAME nor shine)");
        return encodeChord("mp3", encoder, seconds);
    }
    if (kind == "m4a")
        return encodeChord("ipod", "aac", seconds);
    if (kind == "wav")
        return encodeChord("wav", "pcm_s16le", seconds);
    if (kind == "aif")
        return encodeChord("aiff", "pcm_s16be", seconds);
    if (kind == "aac")
        return encodeChord("adts", "aac", seconds);
    throw std::invalid_argument("no sample song of kind " + std::string(kind));
}

// Returns nothing and fills refusal on failure. The checks run in order: the path is a regular
// file, libavformat can read it, it has an audio stream, and its container maps to a library kind.
// Only the extension, the bytes and the duration are set, so the title, artist and album stay
// empty.
std::optional<NewSong> songFromFile(const std::filesystem::path& file, std::string& refusal) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        refusal = file.string() + ": no such file";
        return std::nullopt;
    }
    std::string why;
    auto info = avfoundation::readAudioFileInfo(file, &why);
    if (!info) {
        refusal = file.string() + " is not an audio file (" + why + ")";
        return std::nullopt;
    }
    if (info->audioStreams == 0) {
        refusal = file.string() + " is not an audio file (it holds no sound)";
        return std::nullopt;
    }
    std::string kind = kindOf(*info);
    if (kind.empty()) {
        refusal = file.string() + " is audio in a container the music library does not hold (" +
                  info->formatName + "); it holds mp3, m4a, wav, aif and aac";
        return std::nullopt;
    }
    NewSong song;
    song.fileExtension = kind;
    song.bytes = readWhole(file);
    song.duration = info->duration;
    return song;
}

} // namespace mediaplayer
