// Sections with SHF_LINK_ORDER, which follow the order of the sections that they describe.

#include <algorithm>

#include "quv/core/intl.h"
#include "quv/elf/link/final/final_link.h"
#include "quv/elf/sections.h"

namespace {

/// Asked of every link order of the output: the flag, which few sections have, is tested first.
bool is_ordered(unsigned output_class, const quv_link_order &order) {
  // Other kinds of order carry no input section, so this test has to come before `order.section`
  // is read.
  if (!order.is_indirect()) return false;
  const quv *input = order.section->owner;
  if (!elf_has_tdata(input)) return false;
  const elf_section_data *data = elf_data(order.section);
  // The bound on `sh_link` keeps the later lookup of the linked section within the input's section
  // table. A section that fails any of these tests counts as unordered.
  return (data->this_hdr.sh_flags & SHF_LINK_ORDER) && data->this_idx != 0 &&
         elf_header(input).e_ident[EI_CLASS] == output_class &&
         data->this_hdr.sh_link < elf_numsections(input);
}

// Gives the sort key, the output address of the section that `section` describes. Without a placed
// linked section the key is 0, which sorts first.
quv_vma elf_get_linked_section_vma(quv_section *section) {
  const unsigned link = elf_data(section)->this_hdr.sh_link;
  const auto report = elf_backend(section->owner).link_order_error_handler;
  if (link == 0 && report != nullptr) {
    report(_("%B: warning: sh_link not set for section `%A'"), section->owner, section);
  }
  const quv_section *linked = quv_section_from_elf_index(section->owner, link);
  return linked != nullptr && linked->output_section != nullptr ? quv_output_address(linked) : 0;
}

// `unordered` is null when the unordered orders seen so far had no input section to name.
bool report_mixture(quv_section *section, quv_section *ordered, quv_section *unordered) {
  if (unordered != nullptr) {
    _quv_error_handler(_("%A has both ordered [`%A' in %B] and unordered [`%A' in %B] sections"),
                       section, ordered, ordered->owner, unordered, unordered->owner);
  } else {
    _quv_error_handler(_("%A has both ordered and unordered sections"), section);
  }
  return quv_fail(quv_error_bad_value);
}

}  // namespace

bool elf_fix_link_order(quv *output, quv_section *section) {
  std::vector<std::pair<quv_vma, quv_link_order *>> ordered;
  bool has_unordered = false;
  quv_section *last_unordered = nullptr;
  const unsigned output_class = elf_sizes(output).elfclass;
  for (quv_link_order *order : quv_link_orders(section)) {
    if (is_ordered(output_class, *order)) {
      ordered.emplace_back(0, order);
    } else {
      has_unordered = true;
      if (order->is_indirect()) last_unordered = order->section;
    }
    // Tested after each order, so a mixture is found whichever kind comes first, before any offset
    // has changed.
    if (has_unordered && !ordered.empty()) {
      return report_mixture(section, ordered.back().second->section, last_unordered);
    }
  }
  // A lone section needs no key, so its `sh_link` is not looked up either.
  if (ordered.size() > 1) {
    for (auto &[address, order] : ordered) address = elf_get_linked_section_vma(order->section);
    // Sections with equal keys stay in their link order, which an unstable sort would not promise.
    std::ranges::stable_sort(ordered, {}, [](const auto &pair) { return pair.first; });
  }
  quv_vma offset = 0;
  for (const auto &[address, order] : ordered) {
    // Offsets are packed afresh from 0. After a first section of 6 bytes, one with alignment power
    // 2 starts at 8. With no ordered sections the loop does nothing and the old offsets stand.
    offset = align_up(offset, quv_vma{1} << order->section->alignment_power);
    order->offset = order->section->output_offset = offset;
    offset += order->size;
  }
  return true;
}
