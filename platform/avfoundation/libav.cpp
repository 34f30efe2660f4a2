/*
 * Wraps libavformat's input and output contexts and its packets, so that each is freed by its
 * destructor and each failure comes back as text. InputFile opens and probes a file. OutputFile is
 * used in this order: create or createInMemory, writeHeader, the caller's packets, then finish, or
 * abandon on failure. finish and abandon both end in close, which the destructor may call again
 * with no effect. For in-memory output, libavformat's writes and seeks go through MemoryIO into
 * memory_ at position_.
 */
#include "avfoundation/libav.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <cstring>
#include <mutex>

namespace avfoundation::libav {

namespace {

// The staging buffer handed to libavformat for in-memory output; memory_ itself grows past this as
// needed.
constexpr int kMemoryBufferBytes = 64 * 1024;

// FFmpeg's own messages stay out of the simulator's output: every failure comes back to the
// caller as a status, which errorText() puts in words.
void keepQuiet() {
    // call_once sets the process-wide log level the first time any file is opened or any output
    // allocated.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

std::string fileURL(const std::filesystem::path& file) {
    // The file: prefix keeps a path with a colon in it from being taken as another protocol's URL.
    // Together with the file-only whitelist set by the callers, only local files are opened.
    return "file:" + file.string();
}

} // namespace

std::string errorText(int status) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(status, text, sizeof text);
    return text;
}

// ---- reading ----------------------------------------------------------------------------

InputFile::~InputFile() {
    avformat_close_input(&context_);
}

std::string InputFile::open(const std::filesystem::path& file) {
    keepQuiet();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int status = avformat_open_input(&context_, fileURL(file).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (status < 0)
        return errorText(status);
    // Probing packets fills in what headers may leave out, such as the sample rate and frame size
    // that readAudioFileInfo reads.
    status = avformat_find_stream_info(context_, nullptr);
    if (status < 0)
        return errorText(status);
    return {};
}

// ---- writing ----------------------------------------------------------------------------

// The callbacks of an in-memory output: the bytes grow in OutputFile::memory_ and the position
// may be moved back to patch sizes, as muxers do in their trailers.
struct MemoryIO {
    static int write(void* opaque, std::uint8_t* data, int size) {
        auto* out = static_cast<OutputFile*>(opaque);
        std::size_t end = out->position_ + static_cast<std::size_t>(size);
        // A write past the end grows the buffer, while a write after a seek back overwrites in
        // place. With 100 bytes held and position 4, a 4-byte write replaces bytes 4 to 7 and the
        // size stays 100.
        if (end > out->memory_.size())
            out->memory_.resize(end);
        std::memcpy(out->memory_.data() + out->position_, data, static_cast<std::size_t>(size));
        out->position_ = end;
        return size;
    }
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* out = static_cast<OutputFile*>(opaque);
        auto size = static_cast<std::int64_t>(out->memory_.size());
        std::int64_t target = 0;
        // AVSEEK_FORCE is only a hint and is masked off; AVSEEK_SIZE reports the size without
        // moving the position.
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = static_cast<std::int64_t>(out->position_) + offset;
            break;
        case SEEK_END:
            target = size + offset;
            break;
        default:
            return AVERROR(EINVAL);
        }
        // A target past the end is allowed, and the next write fills the gap with zeros through
        // resize.
        if (target < 0)
            return AVERROR(EINVAL);
        out->position_ = static_cast<std::size_t>(target);
        return target;
    }
};

OutputFile::~OutputFile() {
    close();
}

std::string OutputFile::allocate(const std::string& muxer) {
    keepQuiet();
    int status = avformat_alloc_output_context2(&context_, nullptr, muxer.c_str(), nullptr);
    if (status < 0 || !context_)
        return "no container " + muxer + ": " + errorText(status);
    // Bit-exact mode keeps the muxer from writing volatile data such as its version string, so the
    // same input gives the same bytes.
    context_->flags |= AVFMT_FLAG_BITEXACT;
    return {};
}

std::string OutputFile::create(const std::filesystem::path& file, const std::string& muxer) {
    if (std::string error = allocate(muxer); !error.empty())
        return error;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int status = avio_open2(&context_->pb, fileURL(file).c_str(), AVIO_FLAG_WRITE, nullptr, &options);
    av_dict_free(&options);
    return status < 0 ? errorText(status) : std::string();
}

std::string OutputFile::createInMemory(const std::string& muxer) {
    if (std::string error = allocate(muxer); !error.empty())
        return error;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kMemoryBufferBytes));
    if (!buffer)
        return "out of memory";
    // this is the callbacks' opaque pointer, so the OutputFile must stay at its address while the
    // context lives. If allocation fails, the buffer is still ours to free.
    context_->pb =
        avio_alloc_context(buffer, kMemoryBufferBytes, 1, this, nullptr, &MemoryIO::write, &MemoryIO::seek);
    if (!context_->pb) {
        av_free(buffer);
        return "out of memory";
    }
    memoryOutput_ = true;
    return {};
}

std::string OutputFile::writeHeader() {
    int status = avformat_write_header(context_, nullptr);
    if (status < 0)
        return errorText(status);
    headerWritten_ = true;
    return {};
}

std::string OutputFile::finish() {
    int status = headerWritten_ ? av_write_trailer(context_) : 0;
    headerWritten_ = false;
    if (context_ && context_->pb) {
        avio_flush(context_->pb);
        // The first failure wins: the trailer's, then a pending write error, then the error from
        // closing the file.
        if (status >= 0 && context_->pb->error < 0)
            status = context_->pb->error;
        if (!memoryOutput_) {
            int closed = avio_closep(&context_->pb);
            if (status >= 0 && closed < 0)
                status = closed;
        }
    }
    close();
    return status < 0 ? errorText(status) : std::string();
}

void OutputFile::abandon() {
    headerWritten_ = false;
    close();
}

void OutputFile::close() {
    if (!context_)
        return;
    if (memoryOutput_) {
        if (context_->pb) {
            avio_flush(context_->pb);
            // The buffer is freed through pb, since avio may have replaced the one it was given.
            av_freep(&context_->pb->buffer);
            avio_context_free(&context_->pb);
        }
    } else {
        avio_closep(&context_->pb);
    }
    avformat_free_context(context_);
    // Nulling the context makes a second close do nothing, as when the destructor runs after
    // finish.
    context_ = nullptr;
}

// ---- packets ----------------------------------------------------------------------------

Packet::Packet() : packet_(av_packet_alloc()) {
    // A failed allocation throws, so no Packet ever holds a null packet.
    if (!packet_)
        throw std::bad_alloc();
}

Packet::~Packet() {
    av_packet_free(&packet_);
}

} // namespace avfoundation::libav
