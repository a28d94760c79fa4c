#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace jet {

// The RC4 stream cipher; Jet uses it to mask the header page (and to encrypt pages of encoded files).
class Rc4 {
public:
    explicit Rc4(std::span<const std::uint8_t> key);

    // XORs the next bytes of the key stream into data; applying it twice restores the input.
    void apply(std::span<std::uint8_t> data);

private:
    std::array<std::uint8_t, 256> state_{};
    std::uint8_t i_ = 0;
    std::uint8_t j_ = 0;
};

}  // namespace jet
