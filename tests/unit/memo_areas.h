// The communication areas that the memo tests of every system write and
// read back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "screen/screen.h"

using Area = std::array<uint8_t, CommAreaBytes>;

inline Area AreaOf(const std::string& text) {
  Area area{};
  for (std::size_t i = 0; i < area.size() && i < text.size(); ++i) area[i] = static_cast<uint8_t>(text[i]);
  return area;
}

inline const Area zeros{};
inline const Area remembered = AreaOf("QKfind me      \xA0");

// What ReadCommArea gives, in an area filled first with AAh, so that a byte
// it leaves out shows.
inline Area ReadArea() {
  Area area;
  area.fill(0xAA);
  ReadCommArea(area.data());
  return area;
}

inline std::string AreaText(const Area& area) { return std::string(area.begin(), area.end()); }
