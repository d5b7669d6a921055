#include "quv/elf/link/relocs.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/elf/class.h"
#include "quv/elf/sections.h"
#include "quv/elf/symbols.h"

namespace {

size_t symbol_count(const quv *input) {
  return elf_tdata(input)->symtab_hdr.sh_size / elf_sizes(input).sizeof_sym;
}

bool report_bad_symbol_index(quv *input, quv_section *section, const elf_internal_rela &reloc) {
  const unsigned long index = elf_sizes(input).r_sym(reloc.r_info);
  if (const unsigned long symbols = symbol_count(input); symbols != 0) {
    _quv_error_handler(
        _("%B: bad reloc symbol index (0x%lx >= 0x%lx) for offset 0x%lx in section `%A'"), input,
        section, index, symbols, reloc.r_offset);
  } else {
    _quv_error_handler(_("%B: non-zero symbol index (0x%lx) for offset 0x%lx in section `%A' when "
                         "the object file has no symbol table"),
                       input, section, index, reloc.r_offset);
  }
  return quv_fail(quv_error_bad_value);
}

using reloc_swapper = void (*)(const quv *, byte_span record, elf_internal_rela *);

/// Swaps in `count` records of `size` bytes each, a record to every `stride` internal ones, and
/// answers how many have a symbol index below `index_limit`: all of them unless one is bad.
template <class Swapper>
size_t swap_each(Swapper swap, const quv *input, byte_span bytes, size_t size, size_t count,
                 size_t stride, elf_internal_rela *relocs, size_t index_limit) {
  const elf_size_info &sizes = elf_sizes(input);
  for (size_t i = 0; i < count; ++i) {
    elf_internal_rela &reloc = relocs[i * stride];
    swap(input, bytes.subspan(i * size), &reloc);
    if (sizes.r_sym(reloc.r_info) >= index_limit) return i;
  }
  return count;
}

/// The same for records of the class whose words are `Word`s (those of `elf_class::swap_reloc_in`),
/// one to each internal one, in the byte order `Order`: the bytes must hold all `count` records.
/// Each internal record is made here, so `relocs` may be uninitialised. The bytes may lie at the
/// end of the block that `relocs` fill: a record is no larger than an internal one, so the i-th
/// internal record ends at or before the file's (i+1)-th. Within the i-th, the internal fields are
/// stored in their order, and each can lie only over fields of the file's record that have been
/// read by then: that holds only while the record is made in place field by field, as here.
template <class Word, bool WithAddend, byte_order Order>
size_t swap_class_records_in(byte_span bytes, size_t size, size_t count, elf_internal_rela *relocs,
                             size_t index_limit) {
  using elf = elf_class<Word>;
  const quv_byte *record = bytes.data();
  for (size_t i = 0; i < count; ++i, record += size) {
    const typename elf::template fields<Order, true> in{{record, size}};
    // Made in its place, without a copy in between.
    const elf_internal_rela &reloc =
        *new (&relocs[i]) elf_internal_rela(elf::template reloc_in<WithAddend>(in));
    const size_t index = elf::is_64 ? elf64_r_sym(reloc.r_info) : elf32_r_sym(reloc.r_info);
    if (index >= index_limit) return i;
  }
  return count;
}

using class_records_swapper = size_t (*)(byte_span bytes, size_t size, size_t count,
                                         elf_internal_rela *relocs, size_t index_limit);

/// The converter of whole tables for `swap` if that is one of the class's own converters, in the
/// input's byte order; null for any other.
template <class Word>
class_records_swapper class_swapper_for(reloc_swapper swap, byte_order order) {
  using elf = elf_class<Word>;
  const auto in = [&]<bool WithAddend>() -> class_records_swapper {
    return order == byte_order::big ? swap_class_records_in<Word, WithAddend, byte_order::big>
                                    : swap_class_records_in<Word, WithAddend, byte_order::little>;
  };
  if (swap == elf::template swap_reloc_in<false>) return in.template operator()<false>();
  if (swap == elf::template swap_reloc_in<true>) return in.template operator()<true>();
  return nullptr;
}

/// The converter of whole tables for `swap`, when each record makes one internal record.
class_records_swapper class_swapper_for(reloc_swapper swap, const quv *input, size_t stride) {
  if (stride != 1) return nullptr;
  const byte_order order = quv_byte_order(input);
  if (const auto swapper = class_swapper_for<uint32_t>(swap, order)) return swapper;
  return class_swapper_for<uint64_t>(swap, order);
}

}  // namespace

elf_input_reloc_reader::elf_input_reloc_reader(quv *input)
    : input_(input), sizes_(&elf_sizes(input)),
      index_limit_(std::max<size_t>(symbol_count(input), 1)),
      rel_swapper_(class_swapper_for(sizes_->swap_reloc_in, input, sizes_->int_rels_per_ext_rel)),
      rela_swapper_(
          class_swapper_for(sizes_->swap_reloca_in, input, sizes_->int_rels_per_ext_rel)) {}

/// Reads the relocations of one relocation section into `relocs`, which `allocate(count)` makes:
/// after the section's bytes are known to be in the file. Records of the class's own layout are
/// read into the end of the block that they are made into, which saves a buffer for them.
template <class Allocator>
bool elf_input_reloc_reader::read_table(quv_section *section, const elf_internal_shdr &header,
                                        Allocator allocate) const {
  quv *input = input_;
  const elf_size_info &sizes = *sizes_;
  // Bytes that the stream holds are swapped from where they are, and are in the file.
  const std::optional<byte_span> held = quv_held_bytes(input, header.sh_offset, header.sh_size);
  if (!held && !quv_file_holds(input, header.sh_offset, header.sh_size)) return false;
  if (header.sh_entsize != sizes.sizeof_rel && header.sh_entsize != sizes.sizeof_rela) {
    return quv_fail(quv_error_wrong_format);
  }
  const bool is_rel = header.sh_entsize == sizes.sizeof_rel;
  const auto swap_in = is_rel ? sizes.swap_reloc_in : sizes.swap_reloca_in;
  const size_t count = elf_entry_count(header);
  const size_t stride = sizes.int_rels_per_ext_rel;
  elf_internal_rela *relocs = allocate(count * stride);
  size_t good = 0;
  if (const auto swapper = is_rel ? rel_swapper_ : rela_swapper_;
      swapper != nullptr && header.sh_entsize <= sizeof(elf_internal_rela)) {
    const size_t size = count * header.sh_entsize;
    if (held) {
      good = swapper(held->first(size), header.sh_entsize, count, relocs, index_limit_);
    } else {
      const mutable_byte_span bytes(
          reinterpret_cast<quv_byte *>(relocs) + count * sizeof(elf_internal_rela) - size, size);
      if (size != 0 && !quv_read_at(input, header.sh_offset, bytes)) return false;
      good = swapper(bytes, header.sh_entsize, count, relocs, index_limit_);
    }
  } else if (held) {
    std::uninitialized_value_construct_n(relocs, count * stride);
    good = swap_each(swap_in, input, *held, header.sh_entsize, count, stride, relocs, index_limit_);
  } else {
    const auto read = quv_read_transient_bytes(input, header.sh_offset, header.sh_size);
    if (!read) return false;
    std::uninitialized_value_construct_n(relocs, count * stride);
    good = swap_each(swap_in, input, read->bytes(), header.sh_entsize, count, stride, relocs,
                     index_limit_);
  }
  if (good != count) return report_bad_symbol_index(input, section, relocs[good * stride]);
  return true;
}

std::optional<std::span<elf_internal_rela>>
elf_input_reloc_reader::read(quv_section *section, std::vector<elf_internal_rela> &buffer,
                             bool keep_memory) const {
  elf_section_data *data = elf_data(section);
  if (keep_memory && elf_rare_data(*data).rel_hdr2 == nullptr) {
    // The usual section, of one relocation section, is read straight into the file's pool.
    std::span<elf_internal_rela> relocs;
    const bool read = read_table(section, elf_rel_hdr(section), [&](size_t count) {
      // Left uninitialised: every record is made as it is read.
      void *storage = input_->memory.allocate(count * sizeof(elf_internal_rela));
      relocs = {static_cast<elf_internal_rela *>(storage), count};
      return relocs.data();
    });
    if (!read) return std::nullopt;
    return data->relocs = relocs;
  }
  buffer.clear();
  const elf_internal_shdr *const tables[] = {&elf_rel_hdr(section), elf_rare_data(*data).rel_hdr2};
  for (const elf_internal_shdr *header : tables) {
    const auto append = [&](size_t count) {
      const size_t first = buffer.size();
      buffer.resize(first + count);
      return buffer.data() + first;
    };
    if (header != nullptr && !read_table(section, *header, append)) return std::nullopt;
  }
  if (!keep_memory) return buffer;
  return data->relocs = input_->memory.copy_array(buffer);
}

std::optional<std::span<elf_internal_rela>>
elf_link_read_section_relocs(quv *input, quv_section *section,
                             std::vector<elf_internal_rela> &buffer, bool keep_memory) {
  return elf_input_reloc_reader(input).read(section, buffer, keep_memory);
}

std::optional<std::span<elf_internal_rela>> _quv_elf_link_read_relocs(quv *input,
                                                                      quv_section *section) {
  std::vector<elf_internal_rela> buffer;
  return _quv_elf_link_read_relocs(input, section, buffer, true);
}

size_t elf_local_symbol_count(const quv *input) {
  return elf_tdata(input)->bad_symtab ? symbol_count(input) : elf_first_global_symbol(input);
}

size_t elf_first_global_symbol(const quv *input) {
  const elf_obj_tdata *data = elf_tdata(input);
  return data->bad_symtab ? 0 : std::min<size_t>(data->symtab_hdr.sh_info, symbol_count(input));
}

std::optional<std::span<elf_internal_sym>>
elf_link_read_local_symbols(quv *input, std::vector<elf_internal_sym> &buffer, bool keep_memory) {
  elf_obj_tdata *data = elf_tdata(input);
  const size_t count = elf_local_symbol_count(input);
  if (!data->local_syms.empty() || count == 0) return data->local_syms;
  auto symbols = quv_elf_get_elf_syms(input, data->symtab_hdr, count);
  if (!symbols) return std::nullopt;
  if (keep_memory) {
    elf_keep_local_syms(input, *symbols);
    return data->local_syms;
  }
  return buffer = std::move(*symbols);
}

bool elf_reloc_cookie::open(quv_link_info &info, quv *input) {
  owner = input;
  keep_memory_ = info.keep_memory;
  is_64_ = elf_sizes(input).arch_size != 32;
  // A producer that does not sort its symbols cannot be trusted to sort its relocations.
  is_sorted_ = !elf_tdata(input)->bad_symtab;
  symbols_ = elf_link_symbol_finder(input);
  rels = {};
  position = 0;
  const auto symbols = elf_link_read_local_symbols(input, symbol_buffer_, keep_memory_);
  if (!symbols) {
    info.callbacks->einfo(_("%P%X: can not read symbols: %E\n"));
    return false;
  }
  locsyms = *symbols;
  return true;
}

bool elf_reloc_cookie::select(quv_section *section) {
  const auto relocs = _quv_elf_link_read_relocs(owner, section, reloc_buffer_, keep_memory_);
  rels = relocs.value_or(std::span<elf_internal_rela>());
  position = 0;
  return relocs.has_value();
}

bool elf_reloc_cookie::is_in_discarded_section(const elf_internal_sym &local) const {
  const quv_section *section = quv_section_from_elf_index(owner, local.st_shndx);
  return section != nullptr && quv_is_discarded_section(section);
}

bool quv_elf_reloc_symbol_deleted_p(quv_vma offset, elf_reloc_cookie &cookie) {
  const bool sorted = cookie.is_sorted();
  if (!sorted) cookie.position = 0;
  for (; cookie.position < cookie.rels.size(); ++cookie.position) {
    const elf_internal_rela &reloc = cookie.rels[cookie.position];
    if (sorted && reloc.r_offset > offset) return false;
    if (reloc.r_offset == offset) return cookie.names_deleted_symbol(reloc);
  }
  return false;
}

bool _quv_elf_default_relocs_compatible(const quv_target *input, const quv_target *output) {
  return input == output;
}

bool _quv_elf_relocs_compatible(const quv_target *input, const quv_target *output) {
  return input == output ||
         (elf_backend(input).arch == elf_backend(output).arch &&
          elf_backend(input).relocs_compatible == elf_backend(output).relocs_compatible);
}
