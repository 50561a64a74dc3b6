// TProbeApp: an application of the demo tests that runs a hook once, at its first idle pass.
#pragma once

#include <functional>
#include <utility>

namespace tui {

// Runs OnIdle once at the first idle pass (the queued input is used up then).
template <class TBase>
class TProbeApp : public TBase {
public:
    void Idle() override {
        TBase::Idle();
        if (auto Hook = std::exchange(OnIdle, nullptr)) Hook();
    }
    std::function<void()> OnIdle;
};

}  // namespace tui
