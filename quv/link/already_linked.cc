#include "quv/link/already_linked.h"

#include <ranges>
#include <unordered_map>

#include "quv/core/intl.h"
#include "quv/core/target.h"

namespace {

auto &recorded_sections() {
  static auto &table = *new std::unordered_map<std::string_view, std::vector<quv_section *>>;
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
  return recorded_sections()[key];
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
