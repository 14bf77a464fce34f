#pragma once
// Bit counts of words without a processor's population-count instruction: the build
// targets baseline x86-64, where std::popcount is a library call; this stays inline.
#include <cstdint>

constexpr unsigned ktl_popcount32(std::uint32_t v) {
  v -= (v >> 1) & 0x55555555u;
  v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
  v = (v + (v >> 4)) & 0x0f0f0f0fu;
  return (v * 0x01010101u) >> 24;
}
