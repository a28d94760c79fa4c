// One fuzzing input: load it as a character and, when it loads, draw some of its frames.
// Shared by the libFuzzer target and the corpus test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace agentchar {

// Returns 1 when the input loaded as a character, 0 when it was refused.
int fuzzCharacterInput(const std::uint8_t* data, std::size_t size);

} // namespace agentchar
