/*
 * Simulates a display in memory. setMode and restoreStoredMode both go through apply(), which
 * merges the request into the current mode and checks the resulting size. The overridden calls
 * append a record to m_calls, which tests read back through calls().
 */
#include "display/fakedisplaybackend.h"

#include "display/display.h"

#include <algorithm>

namespace display {

FakeDisplayBackend::FakeDisplayBackend(const DisplayMode& start, std::vector<Size> acceptedSizes,
                                       std::int32_t refusal)
    : m_mode(start), m_accepted(std::move(acceptedSizes)), m_refusal(refusal)
{
    m_storedMode = start;
}

std::optional<DisplayMode> FakeDisplayBackend::currentMode()
{
    m_calls.push_back({Call::Kind::CurrentMode, m_mode, 0});
    return m_mode;
}

std::vector<DisplayMode> FakeDisplayBackend::modes()
{
    m_calls.push_back({Call::Kind::Modes, {}, 0});
    std::vector<DisplayMode> list;
    // Lists the sizes in the constructor's order, with whatever depth and rate are current at the
    // time of the call.
    for (const Size& size : m_accepted)
        list.push_back({size.width, size.height, m_mode.bitsPerPel, m_mode.frequency});
    return list;
}

std::int32_t FakeDisplayBackend::setMode(const DisplayMode& wanted)
{
    // Applied before it is recorded, because the record holds the result.
    const std::int32_t result = apply(wanted);
    m_calls.push_back({Call::Kind::SetMode, wanted, result});
    return result;
}

DisplayMode FakeDisplayBackend::storedMode()
{
    m_calls.push_back({Call::Kind::StoredMode, m_storedMode, 0});
    return m_storedMode;
}

void FakeDisplayBackend::storeMode(const DisplayMode& mode)
{
    m_calls.push_back({Call::Kind::StoreMode, mode, 0});
    m_storedMode = mode;
}

std::int32_t FakeDisplayBackend::restoreStoredMode()
{
    // Goes to apply() and not through setMode(), so a restore leaves one RestoreStoredMode record
    // and no SetMode record.
    const std::int32_t result = apply(m_storedMode);
    m_calls.push_back({Call::Kind::RestoreStoredMode, m_storedMode, result});
    return result;
}

std::vector<FakeDisplayBackend::Call> FakeDisplayBackend::calls(Call::Kind kind) const
{
    std::vector<Call> result;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(result),
                 [kind](const Call& call) { return call.kind == kind; });
    return result;
}

std::int32_t FakeDisplayBackend::apply(const DisplayMode& wanted)
{
    DisplayMode next = m_mode;
    if (wanted.width)
        next.width = wanted.width;
    if (wanted.height)
        next.height = wanted.height;
    if (wanted.bitsPerPel)
        next.bitsPerPel = wanted.bitsPerPel;
    if (wanted.frequency)
        next.frequency = wanted.frequency;

    // The merged size is what counts: at 800 x 600, a request for width 1024 alone is checked as
    // 1024 x 600. On refusal m_mode stays as it was.
    const bool accepted = std::any_of(m_accepted.begin(), m_accepted.end(), [&](const Size& size) {
        return size.width == next.width && size.height == next.height;
    });
    if (!accepted)
        return m_refusal;
    m_mode = next;
    return DISP_CHANGE_SUCCESSFUL;
}

} // namespace display
