// Link orders: the pieces of which an output section is made, in the list at its `map_head`.
#pragma once

#include <new>
#include <span>

#include "quv/core/reloc.h"
#include "quv/link/link_info.h"

enum quv_link_order_type {
  quv_undefined_link_order,
  quv_indirect_link_order,       ///< An input section.
  quv_data_link_order,           ///< Given bytes.
  quv_section_reloc_link_order,  ///< A relocation against an output section.
  quv_symbol_reloc_link_order,   ///< A relocation against a named symbol.
};

/// Plain data, to share an order's room: whoever makes one gives every member.
struct quv_link_order_reloc {
  quv_reloc_code_real reloc;
  quv_section *section;  ///< Of a relocation against a section.
  const char *name;      ///< Of a relocation against a named symbol.
  quv_vma addend;
};

struct quv_link_order {
  quv_link_order *next = nullptr;
  quv_link_order_type type = quv_undefined_link_order;
  quv_vma offset = 0;  ///< In the output section.
  quv_size_type size = 0;

  // An order has the member of its type alone, so they share their room: a link makes an order
  // for every input section it writes. Readers ask the type first (`is_indirect`, `is_reloc`).
  union {
    quv_section *section;  ///< Of an indirect order.
    /// Of a data order: repeated or cut to make `size` bytes, and zeros when empty (as a new order
    /// is). Not owned.
    std::span<const quv_byte> data = {};
    quv_link_order_reloc reloc;  ///< Of a relocation order.
  };

  bool is_indirect() const { return type == quv_indirect_link_order; }
  bool is_reloc() const {
    return type == quv_section_reloc_link_order || type == quv_symbol_reloc_link_order;
  }
};

/// For `for (quv_link_order *order : quv_link_orders(section))`.
inline quv_chain_range<quv_link_order, &quv_link_order::next>
quv_link_orders(const quv_section *output_section) {
  return {output_section->map_head.link_order};
}

/// Appends blank orders to output sections' lists. A link makes one for every input section that
/// it writes, so their room is taken from the output's pool a block at a time, and an order is
/// made in it only when asked for (so that it is written once).
class quv_link_order_maker {
public:
  explicit quv_link_order_maker(quv *output) : output_(output) {}

  /// Appends a blank order to the section's list. Inline: it is the whole of the work an order.
  quv_link_order &append(quv_section *section) {
    if (spare_ == spare_end_) take_block();
    quv_link_order *order = new (spare_++) quv_link_order();
    quv_link_order *last = section->map_tail.link_order;
    (last != nullptr ? last->next : section->map_head.link_order) = order;
    section->map_tail.link_order = order;
    return *order;
  }

private:
  void take_block();

  quv *output_;
  /// Room for orders not yet made, in the pool; at most a block's worth goes unused.
  quv_link_order *spare_ = nullptr;
  quv_link_order *spare_end_ = nullptr;
};

unsigned _quv_count_link_order_relocs(const quv_section *output_section);

/// Writes a data order, or an input section of a format that the output's linker does not know.
bool _quv_default_link_order(quv *output, quv_link_info &info, quv_section *section,
                             quv_link_order &order);

/// Relocates and writes an input section whose symbols already have their final values.
bool quv_write_indirect_link_order(quv *output, quv_link_info &info, quv_section *section,
                                   quv_link_order &order);

/// Writes the addend of a relocation order into the section, for a howto that keeps it there.
bool quv_write_link_order_addend(quv *output, quv_link_info &info, quv_section *section,
                                 const quv_link_order &order, const reloc_howto_struct *howto,
                                 quv_vma addend);
