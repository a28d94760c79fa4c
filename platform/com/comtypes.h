#pragma once
// The fixed-width integer types the component model's signatures use.
#include <cstdint>

using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
