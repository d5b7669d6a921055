// Cutting large output sections into pieces, for loaders that limit what one section may hold.
#include "jov/messages.h"
#include "jov/output/link_orders.h"
#include "jov/settings.h"
#include "pallum/text.h"
#include "quv/core/quv.h"
#include "quv/link/link_hash.h"
#include "quv/link/link_order.h"

namespace {

/// What a piece has accumulated.
struct piece_load {
  uint64_t relocations = 0;
  uint64_t lines = 0;
  uint64_t size = 0;

  piece_load operator+(const piece_load &other) const {
    return {relocations + other.relocations, lines + other.lines, size + other.size};
  }
  bool reaches_limit() const {
    return (config.split_by_reloc && std::max(relocations, lines) >= *config.split_by_reloc) ||
           (config.split_by_file && size >= *config.split_by_file);
  }
};

piece_load load_of(const quv_link_order &order) {
  if (!order.is_indirect()) return {.relocations = order.is_reloc() && link_info.relocatable};
  return {.relocations = link_info.relocatable ? order.section->reloc_count : 0,
          .lines = quv_link_strips_debugging(link_info)
                       ? 0
                       : quv_section_rare_data(order.section).lineno_count,
          .size = order.section->size};
}

/// Stabs refer to their strings by offset in one section.
bool unsplittable_section_name(std::string_view name) {
  return (name.starts_with(".stab") && name.ends_with("str")) || name == "$ZOX_STRINGS$";
}

std::string_view without_number(std::string_view name) {
  while (!name.empty() && is_digit(name.back())) name.remove_suffix(1);
  if (name.size() > 1 && name.back() == '.') name.remove_suffix(1);
  return name;
}

/// Gives what `piece` has from `offset` on to a new section, which gets a symbol of its own name.
quv_section *clone_output_section(quv_section *piece, std::string_view stem, int &counter,
                                  quv_vma offset) {
  quv *output = link_info.output_quv;
  const char *name = quv_get_unique_section_name(output, stem, &counter);
  quv_section *clone =
      name != nullptr ? quv_make_section_anyway_with_flags(output, name, piece->flags) : nullptr;
  if (clone == nullptr) fatal_error(_("%F%P: clone section failed: %E\n"));
  quv_link_hash_lookup(link_info.hash, name, true, true, false)->define(clone, 0);

  clone->output_section = clone;
  clone->user_set_vma = piece->user_set_vma;
  clone->alignment_power = piece->alignment_power;
  clone->entsize = piece->entsize;
  clone->vma = piece->vma + offset;
  clone->lma = piece->lma + offset;
  clone->size = std::exchange(piece->size, offset) - offset;
  return clone;
}

void split_section(quv_section *section) {
  quv_section *piece = section;
  quv_vma piece_start = 0;
  piece_load load;
  int counter = 0;
  for (quv_link_order *previous = nullptr, *order = section->map_head.link_order; order != nullptr;
       previous = std::exchange(order, order->next)) {
    load = load + load_of(*order);
    if (previous != nullptr && load.reaches_limit()) {
      quv_section *clone = clone_output_section(piece, without_number(section->name), counter,
                                                order->offset - piece_start);
      clone->map_head.link_order = std::exchange(previous->next, nullptr);
      clone->map_tail.link_order = std::exchange(piece->map_tail.link_order, previous);
      piece = clone;
      piece_start = order->offset;
      load = load_of(*order);
    }
    order->offset -= piece_start;
    if (order->is_indirect()) {
      order->section->output_section = piece;
      order->section->output_offset = order->offset;
    }
  }
}

}  // namespace

void split_output_sections() {
  std::vector<quv_section *> originals;
  for (quv_section *section : quv_sections(link_info.output_quv)) {
    if (!unsplittable_section_name(section->name)) originals.push_back(section);
  }
  for (quv_section *section : originals) split_section(section);
}
