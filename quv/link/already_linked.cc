#include "quv/link/already_linked.h"

#include <ranges>
#include <unordered_map>

#include "quv/core/intl.h"
#include "quv/core/target.h"

namespace {

/// The sections recorded under each key. Every input of a link brings its own copy of the same
/// few link-once sections, so the entry of the last key looked up is kept at hand: the next input
/// mostly asks for it again, and comparing the key costs less than hashing it.
struct recorded_table {
  std::unordered_map<std::string_view, std::vector<quv_section *>> by_key;
  std::string_view last_key;
  std::vector<quv_section *> *last = nullptr;

  std::vector<quv_section *> &lookup(std::string_view key) {
    if (last != nullptr && key == last_key) return *last;
    // The map's nodes do not move when it grows, so its key and entry stay valid until cleared.
    auto &entry = *by_key.try_emplace(key).first;
    last_key = entry.first;
    last = &entry.second;
    return entry.second;
  }

  void clear() {
    by_key.clear();
    last = nullptr;
    last_key = {};
  }
};

recorded_table &recorded_sections() {
  static auto &table = *new recorded_table;
  return table;
}

void warn_of_duplicate(quv *input, quv_section *section, const quv_section *kept) {
  const flagword mode = section->flags & SEC_LINK_DUPLICATES;
  if (mode == SEC_LINK_DUPLICATES_ONE_ONLY) {
    _quv_error_handler(_("%B: warning: ignoring duplicate section `%A'\n"), input, section);
  } else if (mode != SEC_LINK_DUPLICATES_DISCARD && section->size != kept->size) {
    _quv_error_handler(_("%B: warning: duplicate section `%A' has different size\n"), input,
                       section);
  }
}

}  // namespace

void quv_section_already_linked_table_init() { recorded_sections().clear(); }

void quv_section_already_linked_table_free() { recorded_sections().clear(); }

std::vector<quv_section *> &quv_section_already_linked_table_lookup(std::string_view key) {
  return recorded_sections().lookup(key);
}

void quv_discard_duplicate_section(quv_section *section, quv_section *kept) {
  section->output_section = &quv_abs_section;
  section->kept_section = kept;
}

void _quv_generic_section_already_linked(quv *input, quv_section *section, quv_link_info &) {
  if (!(section->flags & SEC_LINK_ONCE)) return;
  std::vector<quv_section *> &namesakes = quv_section_already_linked_table_lookup(section->name);
  for (quv_section *earlier : std::views::reverse(namesakes)) {
    if (earlier->flags & SEC_GROUP) continue;
    warn_of_duplicate(input, section, earlier);
    return quv_discard_duplicate_section(section, earlier);
  }
  namesakes.push_back(section);
}
