/*
 * Reads an audio file with FFmpeg's demuxer and decoder, apart from the simulated platform, and
 * reports the container's name and major brand, the stream counts, and the first audio stream's
 * codec, duration, packet bytes and longest packet. Errors come from two sources: failures
 * returned by the decoding calls, and error-level messages that FFmpeg logs during the read. A
 * scoped log callback catches those messages by bumping a file-wide counter. joined then
 * concatenates the collected packets so tests can compare them with a file's payload.
 */
#include "audio_reading.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdarg>

namespace brimolt::musicapp::testing {

namespace {

// Messages of error level that FFmpeg's demuxer and decoder log while a file is read, as
// `ffmpeg -v error` would print them (a decoder logs some damage and still hands out a frame).
int loggedErrors = 0;

// FFmpeg levels grow less severe as numbers rise, so this counts error, fatal and panic messages
// and lets warnings and info pass uncounted.
void countErrors(void*, int level, const char*, va_list) {
    if (level <= AV_LOG_ERROR)
        ++loggedErrors;
}

// Resets the counter and installs the callback for one read. It restores the default logger on
// every return path, including the early nullopt returns.
struct CountLoggedErrors {
    CountLoggedErrors() {
        loggedErrors = 0;
        av_log_set_callback(countErrors);
    }
    ~CountLoggedErrors() { av_log_set_callback(av_log_default_callback); }
};

} // namespace

std::optional<ReadAudio> readAudio(const std::filesystem::path& file) {
    CountLoggedErrors counting;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0)
        return std::nullopt;
    ReadAudio read;
    // Once open succeeded the context must be closed even when probing fails.
    if (avformat_find_stream_info(input, nullptr) < 0) {
        avformat_close_input(&input);
        return std::nullopt;
    }
    read.format = input->iformat->name;
    if (const AVDictionaryEntry* brand = av_dict_get(input->metadata, "major_brand", nullptr, 0))
        read.majorBrand = brand->value;
    // Holds the index of the first audio stream. For streams [video, audio, audio]: otherStreams
    // 1, audioStreams 2, audio 1, and only stream 1 is read.
    int audio = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (input->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
            ++read.otherStreams;
            continue;
        }
        ++read.audioStreams;
        if (audio < 0)
            audio = static_cast<int>(i);
    }
    // A file with no audio still counts as read: codec stays empty, duration 0, no packets.
    if (audio < 0) {
        avformat_close_input(&input);
        return read;
    }
    AVStream* stream = input->streams[audio];
    read.codec = avcodec_get_name(stream->codecpar->codec_id);
    // The stream counts in its time base, e.g. 88200 ticks at 1/44100 give 2.0 s. The container's
    // duration is in AV_TIME_BASE units (microseconds).
    read.duration = stream->duration > 0 ? static_cast<double>(stream->duration) * av_q2d(stream->time_base)
                                         : static_cast<double>(input->duration) / AV_TIME_BASE;

    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    // A missing or unopenable decoder counts one error. Packets are still collected, and decoding
    // is skipped below because the context is not open.
    if (!decoder || avcodec_parameters_to_context(decoder, stream->codecpar) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0)
        ++read.errors;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Pulls every ready frame. EAGAIN (wants input) and AVERROR_EOF (fully flushed) end it
    // normally; any other status is an error.
    auto drain = [&] {
        int status = 0;
        while ((status = avcodec_receive_frame(decoder, frame)) == 0)
            av_frame_unref(frame);
        if (status != AVERROR(EAGAIN) && status != AVERROR_EOF)
            ++read.errors;
    };
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == audio) {
            // Copies the bytes before av_packet_unref releases them.
            read.packets.emplace_back(reinterpret_cast<const char*>(packet->data),
                                      static_cast<std::size_t>(packet->size));
            // For example, 1152 samples at 1/44100 is about 0.026 s.
            read.packetSeconds = std::max(read.packetSeconds,
                                          static_cast<double>(packet->duration) * av_q2d(stream->time_base));
            if (decoder && avcodec_is_open(decoder)) {
                if (avcodec_send_packet(decoder, packet) < 0)
                    ++read.errors;
                drain();
            }
        }
        av_packet_unref(packet);
    }
    if (decoder && avcodec_is_open(decoder)) {
        // A null packet starts draining, so buffered frames come out and drain ends on
        // AVERROR_EOF.
        avcodec_send_packet(decoder, nullptr);
        drain();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    read.errors += loggedErrors;
    return read;
}

// An empty vector gives "".
std::string joined(const std::vector<std::string>& packets) {
    std::string all;
    for (const std::string& p : packets)
        all += p;
    return all;
}

} // namespace brimolt::musicapp::testing
