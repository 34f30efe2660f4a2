#pragma once
// Owners of FFmpeg's objects, for the platform's audio code: a media file opened for reading, a
// new file (or a growing buffer in memory) being written in a container, a packet, and
// libavformat's error codes in words. Files are opened through the "file" protocol only, so a
// name never reaches another protocol and a playlist never pulls in other sources.
#include <filesystem>
#include <string>

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;

namespace avfoundation::libav {

std::string errorText(int status);

class InputFile {
  public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens the file and reads its streams' parameters; the reason when it cannot.
    std::string open(const std::filesystem::path& file);
    AVFormatContext* get() const { return context_; }

  private:
    AVFormatContext* context_ = nullptr;
};

// A file of the named container, written with libavformat's bit-exact flag (no version strings,
// no dates), so the same packets always give the same bytes. Either to a file on disk or, with
// no path, into memory (seekable, as the MPEG-4, WAVE and AIFF muxers need).
class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::string create(const std::filesystem::path& file, const std::string& muxer);
    std::string createInMemory(const std::string& muxer);
    AVFormatContext* get() const { return context_; }
    std::string writeHeader();
    // Writes the trailer and closes the file; the reason when either fails.
    std::string finish();
    // Closes the file without a trailer (after a failure).
    void abandon();
    // What was written in memory (after finish).
    const std::string& bytes() const { return memory_; }

  private:
    std::string allocate(const std::string& muxer);
    void close();

    AVFormatContext* context_ = nullptr;
    bool memoryOutput_ = false;
    bool headerWritten_ = false;
    std::string memory_;
    std::size_t position_ = 0;
    friend struct MemoryIO;
};

class Packet {
  public:
    Packet();
    ~Packet();
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;
    AVPacket* get() const { return packet_; }

  private:
    AVPacket* packet_;
};

} // namespace avfoundation::libav
