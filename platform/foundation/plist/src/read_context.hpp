// What every reader keeps while it reads one file: the limits, what has been spent of them, and the
// first error met.
#pragma once

#include "plist/reader.hpp"

#include <cstddef>
#include <string>

namespace plist::detail {

class ReadContext {
  public:
    explicit ReadContext(const Limits& limits) : limits_(limits) {}

    // Each of these returns false, with the error set, once a limit is passed.
    bool addObject() {
        if (++objects_ > limits_.maxObjects)
            return fail("more than " + std::to_string(limits_.maxObjects) + " objects");
        return true;
    }
    bool addPayload(std::size_t bytes) {
        if (bytes > limits_.maxPayloadBytes - payload_)
            return fail("more than " + std::to_string(limits_.maxPayloadBytes) +
                        " bytes of strings and data");
        payload_ += bytes;
        return true;
    }
    // `depth` is the number of containers open once the new one is entered.
    bool enterContainer(std::size_t depth) {
        if (depth > limits_.maxDepth)
            return fail("nesting deeper than " + std::to_string(limits_.maxDepth));
        return true;
    }

    const Limits& limits() const { return limits_; }

    // Records the first error; always returns false so a reader can `return fail(...)`.
    bool fail(std::string message) {
        if (error_.empty())
            error_ = std::move(message);
        return false;
    }
    const std::string& error() const { return error_; }

  private:
    Limits limits_;
    std::size_t objects_ = 0;
    std::size_t payload_ = 0;
    std::string error_;
};

} // namespace plist::detail
