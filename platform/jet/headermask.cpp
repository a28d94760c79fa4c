#include "jet/headermask.h"

#include "jet/rc4.h"

#include <span>

namespace jet {

void toggleHeaderMask(Page& page)
{
    const std::uint32_t k = header::kMaskKey;
    const std::array<std::uint8_t, 4> key{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8),
                                          static_cast<std::uint8_t>(k >> 16), static_cast<std::uint8_t>(k >> 24)};
    Rc4 rc4(key);
    rc4.apply(std::span<std::uint8_t>(page).subspan(header::kMaskedOffset, header::kMaskedSize));
}

}  // namespace jet
