/*
 * Writes the pieces listed for an output section, and takes the room for their records from the
 * output's pool. Given bytes go to a block writer. For an input section, the symbols are first
 * brought up to date from the link's hash table, because the contents are then relocated against
 * them and stored at the order's offset. Relocation orders take another path: they are counted
 * here, and an addend kept in the section is written by its own function.
 */
#include "quv/link/link_order.h"

#include <algorithm>
#include <type_traits>

#include "quv/core/intl.h"
#include "quv/core/target.h"
#include "quv/link/generic_link.h"

// A link makes one for each input section that it writes.
static_assert(sizeof(void *) != 8 || sizeof(quv_link_order) <= 64);

namespace {

/// A long fill is written in blocks of this many copies of its pattern.
constexpr quv_size_type patterns_per_block = 65536;

// The pattern is laid out once in a block whose full size is a whole number of periods, so each
// block starts at the pattern's first byte. A 3-byte pattern filling 200000 bytes gives a block of
// 196608, then one of 3392. An empty pattern counts as a period of 1 and leaves the block's
// initial zeros.
bool write_data_order(quv *output, quv_section *section, const quv_link_order &order) {
  const size_t period = std::max<size_t>(order.data.size(), 1);
  std::vector<quv_byte> block(std::min(order.size, period * patterns_per_block));
  if (!order.data.empty()) {
    for (size_t i = 0; i < block.size(); ++i) block[i] = order.data[i % period];
  }
  for (quv_size_type done = 0; done < order.size; done += block.size()) {
    // Only the last block shrinks, so `done` ends exactly at `order.size`; a size of 0 writes
    // nothing.
    block.resize(std::min<quv_size_type>(block.size(), order.size - done));
    if (!quv_set_section_contents(output, section, block, order.offset + done)) return false;
  }
  return true;
}

/// Another format's linker has not touched the symbols against which the input is relocated.
bool finalize_input_symbols(quv *output, quv_link_info &info, quv *input) {
  if (!quv_generic_link_read_symbols(input)) return false;
  for (quv_symbol *symbol : quv_outsymbols(input)) {
    if (!quv_link_is_external(symbol)) continue;
    if (const quv_link_hash_entry *entry = quv_link_entry_of_symbol(output, info, symbol)) {
      set_symbol_from_hash(symbol, entry);
    }
  }
  return true;
}

/// The members of a group are listed by the writer, when the output is first touched.
bool rewrite_group(quv *output, quv_section *section, const quv_link_order &order) {
  constexpr quv_byte placeholder[1] = {};
  // This one-byte write serves only to touch the output, so that `section->contents` is filled
  // before it is read below; the last write covers the byte again.
  if (!output->output_has_begun && !quv_set_section_contents(output, section, placeholder, 0)) {
    return false;
  }
  if (section->contents == nullptr || order.offset != 0) return quv_fail(quv_error_bad_value);
  return quv_set_section_contents(output, section, {section->contents, order.size}, 0);
}

}  // namespace

// `append` comes here when its room is used up, and at first use, since both pointers start null.
void quv_link_order_maker::take_block() {
  // Small enough that the spare of a block is nothing beside the link; large enough that the
  // block's allocation is nothing beside its orders.
  constexpr size_t orders_per_block = 256;
  static_assert(std::is_trivially_destructible_v<quv_link_order>, "the pool keeps no finaliser");
  spare_ = static_cast<quv_link_order *>(
      output_->memory.allocate(orders_per_block * sizeof(quv_link_order)));
  spare_end_ = spare_ + orders_per_block;
}

unsigned _quv_count_link_order_relocs(const quv_section *output_section) {
  unsigned count = 0;
  for (const quv_link_order *order : quv_link_orders(output_section)) count += order->is_reloc();
  return count;
}

bool _quv_default_link_order(quv *output, quv_link_info &info, quv_section *section,
                             quv_link_order &order) {
  if (order.type == quv_data_link_order) return write_data_order(output, section, order);
  // Relocation orders and blank ones must not get here.
  if (!order.is_indirect()) _quv_abort();
  return order.section->size == 0 || (finalize_input_symbols(output, info, order.section->owner) &&
                                      quv_write_indirect_link_order(output, info, section, order));
}

bool quv_write_indirect_link_order(quv *output, quv_link_info &info, quv_section *section,
                                   quv_link_order &order) {
  quv_section *piece = order.section;
  quv *input = piece->owner;
  if (piece->size == 0) return true;
  quv_assert(piece->output_section == section && piece->output_offset == order.offset &&
             piece->size == order.size);

  // Without `orelocation` the output section has no place for the relocations that a relocatable
  // link carries over.
  if (info.relocatable && piece->reloc_count > 0 && section->orelocation == nullptr) {
    _quv_error_handler(_("Attempt to do relocatable link with %s input and %s output"),
                       quv_get_target(input), quv_get_target(output));
    return quv_fail(quv_error_wrong_format);
  }
  if ((section->flags & (SEC_GROUP | SEC_LINKER_CREATED)) == SEC_GROUP && quv_is_elf(output)) {
    return rewrite_group(output, section, order);
  }
  if (!quv_section_size_is_sane(input, piece)) return false;
  // The buffer must have room for the larger of the two sizes: with `rawsize` 120 and `size` 100
  // it has 120 bytes, of which the first 100 are written.
  std::vector<quv_byte> contents(std::max(piece->rawsize, piece->size));
  return quv_get_relocated_section_contents(output, info, order, contents, info.relocatable,
                                            quv_outsymbols(input)) &&
         quv_set_section_contents(output, section, {contents.data(), piece->size}, order.offset);
}

bool quv_write_link_order_addend(quv *output, quv_link_info &info, quv_section *section,
                                 const quv_link_order &order, const reloc_howto_struct *howto,
                                 quv_vma addend) {
  std::vector<quv_byte> field(quv_get_reloc_size(howto));
  // An addend that overflows the field is reported, and the field is still written unless the
  // callback returns false.
  if (_quv_relocate_contents(howto, output, addend, field.data()) == quv_reloc_overflow) {
    const char *name =
        order.type == quv_section_reloc_link_order ? order.reloc.section->name : order.reloc.name;
    if (!info.callbacks->reloc_overflow(info, nullptr, name, howto->name, addend, nullptr, nullptr,
                                        0)) {
      return false;
    }
  }
  return quv_set_section_contents(output, section, field, order.offset);
}
