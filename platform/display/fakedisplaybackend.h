#pragma once
#include "display/displaybackend.h"

#include <utility>
#include <vector>

namespace display {

// A display for tests: starts in a given mode, takes only the sizes it is told to (any depth and
// rate), refuses the others with a chosen result, and records every call made to it.
class FakeDisplayBackend : public DisplayBackend
{
public:
    struct Size
    {
        std::uint32_t width;
        std::uint32_t height;
    };

    struct Call
    {
        enum class Kind { CurrentMode, Modes, SetMode, StoredMode, StoreMode, RestoreStoredMode };
        Kind kind;
        DisplayMode mode;     // asked for (SetMode, StoreMode) or handed out
        std::int32_t result;  // SetMode, RestoreStoredMode; 0 otherwise
    };

    FakeDisplayBackend(const DisplayMode& start, std::vector<Size> acceptedSizes,
                       std::int32_t refusal = -2 /* DISP_CHANGE_BADMODE */);

    std::optional<DisplayMode> currentMode() override;
    std::vector<DisplayMode> modes() override;
    std::int32_t setMode(const DisplayMode& wanted) override;
    DisplayMode storedMode() override;
    void storeMode(const DisplayMode& mode) override;
    std::int32_t restoreStoredMode() override;

    // The state, read without being recorded.
    DisplayMode mode() const { return m_mode; }
    DisplayMode stored() const { return m_storedMode; }
    const std::vector<Call>& calls() const { return m_calls; }
    // The calls of one kind, in order.
    std::vector<Call> calls(Call::Kind kind) const;
    void clearCalls() { m_calls.clear(); }

private:
    std::int32_t apply(const DisplayMode& wanted);

    DisplayMode m_mode;
    std::vector<Size> m_accepted;
    std::int32_t m_refusal;
    std::vector<Call> m_calls;
};

} // namespace display
