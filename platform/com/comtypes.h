#pragma once
// The fixed-width integer types the component model's signatures use.
#include <cstdint>

using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = int;
using UINT = unsigned int;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using FLOAT = float;
using DOUBLE = double;
// A failure or status code stored in a VARIANT of type VT_ERROR or in an exception record.
using SCODE = LONG;
// Locale id: the primary language in the low 10 bits, the sub-language above it (0x0409 is US English).
using LCID = DWORD;
