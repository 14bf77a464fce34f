#pragma once
// CRC-32 of IEEE 802.3 (reflected, polynomial 0xEDB88320, initial value and final
// complement all ones): "123456789" gives 0xCBF43926.
#include <cstddef>
#include <cstdint>

std::uint32_t ktl_crc32(char const* data, std::size_t size);
