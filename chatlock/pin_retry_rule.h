#pragma once
// How many wrong PINs the prompts that check the PIN take: one unsigned 32-bit count for the
// process, shared by all of them. Each prompt that checks the PIN starts a showing with three
// tries; each wrong PIN lowers the count as it is judged, never below zero (a count that wrapped
// round would allow tries without end), a right PIN leaves it as it is, and the user may try again
// while it is not zero.
#include <cstdint>

namespace brimolt::chatlock {

class PinRetryRule {
  public:
    static constexpr std::uint32_t kTriesPerShowing = 3;

    void startShowing() { chatLockRetryCounter = kTriesPerShowing; }
    void wrongPin() {
        if (chatLockRetryCounter > 0)
            --chatLockRetryCounter;
    }
    bool userCanRetry() const { return chatLockRetryCounter != 0; }
    // The "Incorrect PIN" alert while three or fewer tries are left; nothing above that.
    void incorrectPinEntered() const;

    std::uint32_t chatLockRetryCounter = kTriesPerShowing;
};

} // namespace brimolt::chatlock
