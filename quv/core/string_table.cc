#include "quv/core/string_table.h"

#include <algorithm>
#include <new>

#include "quv/core/byte_access.h"
#include "quv/core/error.h"
#include "quv/core/io.h"

quv_size_type quv_strtab_hash::add(std::string_view text, bool share) {
  if (!share) return append(text);
  return add_hashed(text, std::hash<std::string_view>()(text));
}

quv_size_type quv_strtab_hash::add_hashed(std::string_view text, size_t full_hash) {
  quv_assert(!has_unindexed());
  if (text.size() > longest_shared) return append(text);
  const uint32_t hash = static_cast<uint32_t>(full_hash);
  if (used_slots_ * 2 >= slots_.size()) grow();
  slot *const slots = slots_.data();
  const size_t mask = slots_.size() - 1;
  size_t index = hash & mask;
  for (; slots[index].end != 0; index = (index + 1) & mask) {
    const slot &known = slots[index];
    if (known.hash != hash || known.length != text.size()) continue;
    const size_t offset = known.end - 1 - known.length;
    if (text.empty() || std::memcmp(bytes_.data() + offset, text.data(), text.size()) == 0) {
      return offset;
    }
  }
  // The slot is filled first, so that copying the string is the last thing done.
  slots[index] = {bytes_.size() + prefix_bytes() + text.size() + 1, hash,
                  static_cast<uint32_t>(text.size())};
  ++used_slots_;
  return append(text);
}

void quv_strtab_hash::index_distinct(function_ref<size_t(std::string_view)> hash, size_t expected) {
  reserve_slots(expected);
  if (!has_unindexed()) return;
  const char *const bytes = bytes_.data();
  for (size_t start = first_unindexed_ + prefix_bytes(); start < bytes_.size();) {
    const std::string_view text(bytes + start);
    const size_t end = start + text.size() + 1;
    if (text.size() <= longest_shared) {
      if (used_slots_ * 2 >= slots_.size()) grow();
      insert_slot({end, static_cast<uint32_t>(hash(text)), static_cast<uint32_t>(text.size())});
    }
    start = end + prefix_bytes();
  }
  first_unindexed_ = no_offset;
}

void quv_strtab_hash::insert_slot(const slot &known) {
  const size_t mask = slots_.size() - 1;
  size_t index = known.hash & mask;
  while (slots_[index].end != 0) index = (index + 1) & mask;
  slots_[index] = known;
  ++used_slots_;
}

void quv_strtab_hash::reserve_slots(size_t count) {
  size_t slot_count = std::max(first_slot_count, slots_.size());
  while (slot_count <= 2 * count) slot_count *= 2;
  if (slot_count > slots_.size()) resize(slot_count);
}

void quv_strtab_hash::reserve(size_t count) {
  const size_t room = count * (usual_string_size + (xcoff_ ? length_prefix_size : 0));
  bytes_.reserve(room);
}

void quv_strtab_hash::resize(size_t slot_count) {
  zeroed_buffer<slot> larger(slot_count);
  const size_t mask = slot_count - 1;
  for (const slot &known : slots_) {
    if (known.end == 0) continue;
    size_t index = known.hash & mask;
    while (larger[index].end != 0) index = (index + 1) & mask;
    larger[index] = known;
  }
  slots_ = std::move(larger);
}

bool quv_strtab_hash::emit(quv *file) const {
  const std::string_view text(bytes_.data(), bytes_.size());
  if (!xcoff_) return quv_write(file, text);

  // The lengths wait until now because only the handle knows their byte order.
  byte_vector section(text.begin(), text.end());
  for (size_t prefix = 0; prefix < section.size();) {
    const size_t start = prefix + length_prefix_size;
    const size_t end = text.find('\0', start) + 1;
    quv_put_16(file, end - start, &section[prefix]);
    prefix = end;
  }
  return quv_write(file, section);
}
