// Section contents for the reader's tests, written a big-endian field at a time.  `Self` is the
// writer's own type, so that the calls of a writer with more operations chain.

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

template <typename Self>
struct big_endian_writer {
  std::vector<uint8_t> data;

  Self &u8(uint64_t v) { return put(v, 1); }
  Self &u16(uint64_t v) { return put(v, 2); }
  Self &u32(uint64_t v) { return put(v, 4); }
  Self &u64(uint64_t v) { return put(v, 8); }
  Self &put(uint64_t v, int size) {
    for (int i = size - 1; i >= 0; --i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return self();
  }
  Self &uleb(uint64_t v) {
    do {
      uint8_t byte = v & 0x7f;
      v >>= 7;
      data.push_back(v ? byte | 0x80 : byte);
    } while (v);
    return self();
  }
  Self &sleb(int64_t v) {
    for (bool more = true; more;) {
      uint8_t byte = v & 0x7f;
      v >>= 7;
      more = !((v == 0 && !(byte & 0x40)) || (v == -1 && (byte & 0x40)));
      data.push_back(more ? byte | 0x80 : byte);
    }
    return self();
  }
  Self &str(std::string_view text) {
    data.insert(data.end(), text.begin(), text.end());
    data.push_back(0);
    return self();
  }
  Self &raw(const std::vector<uint8_t> &more) {
    data.insert(data.end(), more.begin(), more.end());
    return self();
  }
  size_t size() const { return data.size(); }

private:
  Self &self() { return static_cast<Self &>(*this); }
};

struct dwarf_bytes : big_endian_writer<dwarf_bytes> {};
