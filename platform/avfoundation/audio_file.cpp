/*
 * Reads what a media file holds and copies its first audio stream into another container, both
 * through the libav wrappers InputFile, OutputFile and Packet. readAudioFileInfo and remuxAudio
 * open the source the same way and pick the same stream with firstAudioStream, so the stream an
 * asset reports is the one an export copies. containerCarries is the gate remuxAudio must pass
 * before it creates any output.
 */
#include "avfoundation/audio_file.h"

#include "avfoundation/libav.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <system_error>

namespace avfoundation {

namespace {

int firstAudioStream(const AVFormatContext* input) {
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return static_cast<int>(i);
    return -1;
}

// The linear PCM ids accepted for WAVE and AIFF output; any other id, compressed or not, answers
// false.
bool isLinearPCM(AVCodecID id) {
    switch (id) {
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_S8:
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_S16BE:
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_PCM_S24BE:
    case AV_CODEC_ID_PCM_S32LE:
    case AV_CODEC_ID_PCM_S32BE:
    case AV_CODEC_ID_PCM_F32LE:
    case AV_CODEC_ID_PCM_F32BE:
    case AV_CODEC_ID_PCM_F64LE:
    case AV_CODEC_ID_PCM_F64BE:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<AudioFileInfo> readAudioFileInfo(const std::filesystem::path& file, std::string* why) {
    libav::InputFile input;
    if (std::string error = input.open(file); !error.empty()) {
        if (why)
            *why = error;
        return std::nullopt;
    }
    AVFormatContext* context = input.get();
    AudioFileInfo info;
    info.formatName = context->iformat->name;
    if (const AVDictionaryEntry* brand = av_dict_get(context->metadata, "major_brand", nullptr, 0))
        info.majorBrand = brand->value;
    // Every stream is counted, so a file holding only pictures or data still yields info, with
    // audioStreams 0 and the codec fields left at their defaults.
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            ++info.audioStreams;
        else
            ++info.otherStreams;
    }
    int index = firstAudioStream(context);
    if (index < 0)
        return info;
    const AVStream* stream = context->streams[index];
    info.codecID = stream->codecpar->codec_id;
    info.codecName = avcodec_get_name(stream->codecpar->codec_id);
    info.sampleRate = stream->codecpar->sample_rate;
    info.samplesPerPacket = stream->codecpar->frame_size;
    // The stream's duration is counted in its own time base, so 441000 ticks at 1/44100 give 10 s.
    // Failing that, the container's duration in AV_TIME_BASE units (microseconds) is used, so
    // 10000000 gives 10 s. When neither is known, the duration stays 0.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        info.duration = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    else if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        info.duration = static_cast<double>(context->duration) / AV_TIME_BASE;
    // A count of 0 means the container did not say, so it also becomes -1.
    info.packets = stream->nb_frames > 0 ? stream->nb_frames : -1;
    return info;
}

bool containerCarries(const std::string& muxer, int codecID) {
    const AVOutputFormat* format = av_guess_format(muxer.c_str(), nullptr, nullptr);
    if (!format)
        return false;
    auto id = static_cast<AVCodecID>(codecID);
    if (avcodec_get_type(id) != AVMEDIA_TYPE_AUDIO)
        return false;
    // WAVE and AIFF files carry linear PCM, and an Apple MPEG-4 audio file AAC or Apple
    // Lossless, whatever else libavformat's muxers could be talked into writing.
    if (muxer == "wav" || muxer == "aiff") {
        if (!isLinearPCM(id))
            return false;
    } else if (muxer == "ipod") {
        if (id != AV_CODEC_ID_AAC && id != AV_CODEC_ID_ALAC)
            return false;
    }
    // avformat_query_codec answers 1 when the muxer can store the codec, 0 when it cannot and a
    // negative value when it does not know; only a sure yes counts.
    return avformat_query_codec(format, id, FF_COMPLIANCE_NORMAL) == 1;
}

std::string remuxAudio(const std::filesystem::path& source, const std::filesystem::path& destination,
                       const std::string& muxer) {
    libav::InputFile input;
    if (std::string error = input.open(source); !error.empty())
        return error;
    int index = firstAudioStream(input.get());
    if (index < 0)
        return "the source holds no audio";
    AVStream* in = input.get()->streams[index];
    // Checked before the output is created, so an unsuitable container leaves no file at all.
    if (!containerCarries(muxer, in->codecpar->codec_id))
        return std::string("a file of type ") + muxer + " cannot carry " +
               avcodec_get_name(in->codecpar->codec_id);

    libav::OutputFile output;
    if (std::string error = output.create(destination, muxer); !error.empty())
        return error;
    // Every failure after the output exists returns through this one lambda, so the cleanup below
    // runs for each of them, a failing trailer included.
    std::string error = [&]() -> std::string {
        AVStream* out = avformat_new_stream(output.get(), nullptr);
        if (!out)
            return "out of memory";
        if (int status = avcodec_parameters_copy(out->codecpar, in->codecpar); status < 0)
            return libav::errorText(status);
        // A tag carried over from the source container can be one the new container rejects, which
        // would make writeHeader fail.
        out->codecpar->codec_tag = 0; // the new container's own tag for the codec
        // writeHeader may replace this time base with one the muxer prefers, which is why each
        // packet is rescaled below.
        out->time_base = in->time_base;
        if (std::string opened = output.writeHeader(); !opened.empty())
            return opened;
        libav::Packet packet;
        for (;;) {
            int status = av_read_frame(input.get(), packet.get());
            if (status == AVERROR_EOF)
                break;
            if (status < 0)
                return libav::errorText(status);
            // Packets of other streams are dropped; unref releases their data before the packet is
            // reused.
            if (packet.get()->stream_index != index) {
                av_packet_unref(packet.get());
                continue;
            }
            packet.get()->stream_index = 0;
            av_packet_rescale_ts(packet.get(), in->time_base, out->time_base);
            // A byte position in the source means nothing in the new file.
            packet.get()->pos = -1;
            status = av_write_frame(output.get(), packet.get());
            av_packet_unref(packet.get());
            if (status < 0)
                return libav::errorText(status);
        }
        return output.finish();
    }();
    // abandon closes the output without a trailer, and the half-written destination is then
    // deleted. A removal error is ignored, because the remux error is the one reported.
    if (!error.empty()) {
        output.abandon();
        std::error_code ignored;
        std::filesystem::remove(destination, ignored);
    }
    return error;
}

} // namespace avfoundation
