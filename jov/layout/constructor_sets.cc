/*
 * Collects the elements that inputs contribute to each set, then writes every set whose symbol is
 * still undefined as statements in `constructor_list`. `jovctor_add_set_entry` must have seen all
 * the elements before `jovctor_build_sets` runs, since the count is written ahead of them. A final
 * link stores the elements as data, a relocatable one as relocations.
 */
#include "jov/layout/constructor_sets.h"

#include <algorithm>
#include <cstring>

#include "jov/messages.h"
#include "jov/script/commands.h"
#include "jov/script/statements.h"
#include "pallum/text.h"
#include "quv/link/link_hash.h"

namespace {

constexpr size_t map_symbol_column = 20;

struct set_entry {
  quv_link_hash_entry *symbol;
  quv_reloc_code_real reloc;
  std::vector<set_element> elements;
};

// One entry per symbol, in order of first contribution. An entry is created with its first
// element, so `elements.front()` is valid throughout.
std::vector<set_entry> sets;

/// The number in a name such as "_GLOBAL_.I.00100_f", or -1.
int64_t ctor_prio(const set_element &element) {
  std::string_view name = element.name != nullptr ? element.name : "";
  consume_while(name, [](char c) { return c == '_'; });
  if (!consume(name, "GLOBAL_") || name.size() < 3 || name[0] != name[2] ||
      !contains("ID", name[1]))
    return -1;
  name.remove_prefix(3);
  return consume_number(name).value_or(-1);
}

const reloc_howto_struct *find_howto(const set_entry &set) {
  quv *asked = link_info.output_quv;
  const reloc_howto_struct *howto = quv_reloc_type_lookup(asked, set.reloc);
  // In a final link only the size matters, and an input's format can tell that.
  if (quv *input = set.elements.front().section->owner;
      howto == nullptr && !link_info.relocatable && input != nullptr) {
    // `asked` changes too, so that the error below names the format that was asked last.
    howto = quv_reloc_type_lookup(asked = input, set.reloc);
  }
  if (howto == nullptr) {
    einfo(_("%P%X: %s does not support reloc %s for set %s\n"), quv_get_target(asked),
          quv_get_reloc_code_name(set.reloc), set.symbol->string);
  }
  return howto;
}

data_type element_type(const set_entry &set, const reloc_howto_struct *howto) {
  switch (const unsigned size = quv_get_reloc_size(howto)) {
  case 1: return data_type::byte;
  case 2: return data_type::half;
  case 4: return data_type::word;
  case 8:
    return howto->complain_on_overflow == complain_overflow_signed ? data_type::signed_quad
                                                                   : data_type::quad;
  default:
    einfo(_("%P%X: Unsupported size %d for set %s\n"), size, set.symbol->string);
    // The error has been reported; this value only lets the building go on.
    return data_type::word;
  }
}

void map_element(const set_entry &set, const set_element &element) {
  static bool header_printed = false;
  if (!std::exchange(header_printed, true)) minfo(_("\nSet                 Symbol\n\n"));
  minfo("%s", fill_to_column(set.symbol->string, map_symbol_column, map_symbol_column - 2));
  if (element.name != nullptr) {
    minfo("%T\n", element.name);
  } else {
    minfo("%G\n", element.section->owner, element.section, element.value);
  }
}

// Two elements of 8 bytes in a final link give an alignment to 8, the symbol, the count 2, both
// addresses and a zero, 32 bytes in all. The symbol thus marks the count, not the first element.
void build_set(const set_entry &set) {
  const reloc_howto_struct *howto = find_howto(set);
  if (howto == nullptr) return;
  const data_type type = element_type(set, howto);
  lang_add_assignment(
      exp_assop(".", exp_unop(exp_op::align, exp_intop(quv_get_reloc_size(howto)))));
  lang_add_assignment(exp_assop(set.symbol->string, exp_dot()));
  lang_add_data(type, exp_intop(set.elements.size()));
  for (const set_element &element : set.elements) {
    map_element(set, element);
    // Nothing else need refer to the section, so the flag keeps it from being dropped as
    // unreferenced. The absolute section is not an input's own and is left alone.
    if (!quv_is_abs_section(element.section)) element.section->flags |= SEC_KEEP;
    if (link_info.relocatable) {
      // A named element's symbol has the value already.
      lang_add_reloc(set.reloc, howto, element.section, element.name,
                     exp_intop(element.name ? 0 : element.value));
    } else {
      lang_add_data(type, exp_relop(element.section, element.value));
    }
  }
  lang_add_data(type, exp_intop(0));
}

}  // namespace

void jovctor_add_set_entry(quv_link_hash_entry *symbol, quv_reloc_code_real reloc,
                           const set_element &element) {
  const auto set = std::ranges::find(sets, symbol, &set_entry::symbol);
  if (set == sets.end()) return sets.push_back({symbol, reloc, {element}});
  if (set->reloc != reloc)
    return einfo(_("%P%X: Different relocs used in set %s\n"), symbol->string);

  // Formats are compared with the first element's alone, and only where both sections have an
  // owner.
  const quv *first = set->elements.front().section->owner, *added = element.section->owner;
  if (first != nullptr && added != nullptr &&
      std::strcmp(quv_get_target(first), quv_get_target(added)) != 0) {
    return einfo(_("%P%X: Different object file formats composing set %s\n"), symbol->string);
  }
  set->elements.push_back(element);
}

void jovctor_build_sets() {
  push_stat_ptr(constructor_list);
  for (auto set = sets.rbegin(); set != sets.rend(); ++set) {
    // Higher numbers come first and names without one last: 100, -1, 200 becomes 200, 100, -1. The
    // sort is stable, so equal priorities keep the order in which they were added.
    if (script_commands.constructors_sorted)
      std::ranges::stable_sort(set->elements, std::greater(), ctor_prio);
    // A symbol that already has a definition keeps it, and no table is made.
    if (!set->symbol->is_defined()) build_set(*set);
  }
  pop_stat_ptr();
}
