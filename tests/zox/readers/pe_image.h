// A small PE image with an export directory, for the tests of the PE export reader and of the
// COFF reader that calls it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

/// A small PE32 image: ".text" at RVA 0x1000, ".rdata" at 0x2000 holding the export directory
/// of "my.dll", which exports "alpha" in the text and "beta" in the read-only data.
struct pe_image {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(0x500);

  void u16(size_t at, uint16_t v) { bytes[at] = v & 0xff, bytes[at + 1] = v >> 8; }
  void u32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void text(size_t at, const char *s) { std::memcpy(&bytes[at], s, std::strlen(s) + 1); }
  void section(size_t at, const char *name, uint32_t vsize, uint32_t rva, uint32_t raw_size,
               uint32_t raw_offset) {
    std::memcpy(&bytes[at], name, std::strlen(name));
    u32(at + 8, vsize), u32(at + 12, rva), u32(at + 16, raw_size), u32(at + 20, raw_offset);
  }

  pe_image(uint32_t export_size = 0x60) {
    u32(0x3c, 0x40);
    text(0x40, "PE");
    u16(0x40 + 6, 2);
    u16(0x40 + 20, 104);
    size_t optional = 0x40 + 24;
    u32(optional + 92, 1);
    u32(optional + 96, 0x2000);
    u32(optional + 100, export_size);
    size_t headers = optional + 104;
    section(headers, ".text", 0x100, 0x1000, 0x200, 0x200);
    section(headers + 40, ".rdata", 0x100, 0x2000, 0x100, 0x400);
    size_t e = 0x400;
    u32(e + 12, 0x2050);
    u32(e + 24, 2);
    u32(e + 28, 0x2028);
    u32(e + 32, 0x2030);
    u32(e + 36, 0x2038);
    u32(e + 0x28, 0x1010), u32(e + 0x2c, 0x2050);
    u32(e + 0x30, 0x2040), u32(e + 0x34, 0x2046);
    u16(e + 0x38, 1), u16(e + 0x3a, 0);
    text(e + 0x40, "alpha");
    text(e + 0x46, "beta");
    text(e + 0x50, "my.dll");
  }
};
