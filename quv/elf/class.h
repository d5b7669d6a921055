// The two ELF classes. One template converts the records of both; everything else reaches it
// through an `elf_size_info` and so exists only once.
#pragma once

#include "pallum/byte_writer.h"
#include "quv/core/reloc.h"
#include "quv/elf/object.h"

/// Recognise an object, executable or shared object, and a core file, of the handle's vector.
const quv_target *quv_elf_object_p(quv *file);
const quv_target *quv_elf_core_file_p(quv *file);

const char *quv_elf_core_file_failing_command(quv *core);
int quv_elf_core_file_failing_signal(quv *core);
bool quv_elf_core_file_matches_executable_p(quv *core, quv *executable);

/// Rebuilds, as an in-memory handle of `model`'s vector, the image whose file header lies at
/// `header_address` in another process.
inline std::optional<elf_memory_image>
quv_elf_quv_from_remote_memory(quv *model, quv_vma header_address, elf_memory_reader read) {
  return elf_backend(model).from_remote_memory(model, header_address, read);
}

/// Whether identification bytes are those of the vector's class and byte order.
bool elf_ident_matches(const quv *file, const elf_internal_ehdr &header);

// The operations of `elf_size_info` that are the same for both classes.

bool quv_elf_write_out_phdrs(quv *file, std::span<const elf_internal_phdr> headers);
bool quv_elf_write_shdrs_and_ehdr(quv *file);
bool quv_elf_checksum_contents(quv *file, function_ref<void(byte_span)> process);
bool quv_elf_write_relocs(quv *file, quv_section *section);
bool quv_elf_slurp_reloc_table(quv *file, quv_section *section, quv_symbol_table symbols,
                               bool dynamic);
std::optional<quv_symbol_table> quv_elf_slurp_symbol_table(quv *file, bool dynamic);

// For back ends whose relocation records are their own.

/// Makes the `int_rels_per_ext_rel` relocations of the record with this number.
using elf_reloc_decoder = function_ref<bool(std::span<const elf_internal_rela> record, bool rela,
                                            size_t number, std::span<arelent> result)>;

/// Reads a section's tables into its `relocation`, setting each address and addend.
bool elf_read_reloc_tables(quv *file, quv_section *section, bool dynamic, elf_reloc_decoder decode);

/// The symbol index to write for a relocation, whose howto is made the output's own if need be.
std::optional<unsigned> elf_output_reloc_symbol(quv *file, arelent &reloc);

/// Whether the relocation is against no symbol at all.
bool elf_reloc_lacks_symbol(const arelent &reloc);

/// Makes host relocations the contents of the section's `rel_hdr`.
void elf_store_relocs(quv *file, quv_section *section, std::span<const elf_internal_rela> relocs);

/// The converters of the class whose addresses and offsets are `Word`s.
template <std::unsigned_integral Word>
struct elf_class {
  static constexpr bool is_64 = sizeof(Word) == 8;

  static quv_vma read_address(const quv *file, byte_reader &in) {
    const Word word = in.read<Word>();
    return elf_backend(file).sign_extend_vma ? sign_extend(word, 8 * sizeof(Word)) : word;
  }

  static elf_internal_ehdr swap_ehdr_in(const quv *file, byte_span record) {
    const bool sign_extend_vma = elf_backend(file).sign_extend_vma;
    return with_fields<sizeof_ehdr>(file, record,
                                    [&](auto in) { return file_header_in(sign_extend_vma, in); });
  }

  static void swap_ehdr_out(const quv *file, const elf_internal_ehdr &header,
                            mutable_byte_span record) {
    byte_writer out(record, quv_byte_order(file));
    out.bytes(header.e_ident);
    out.u16(header.e_type);
    out.u16(header.e_machine);
    out.u32(header.e_version);
    out.write<Word>(header.e_entry);
    out.write<Word>(header.e_phoff);
    out.write<Word>(header.e_shoff);
    out.u32(header.e_flags);
    for (uint32_t field : {header.e_ehsize, header.e_phentsize, header.e_phnum, header.e_shentsize,
                           header.e_shnum, header.e_shstrndx}) {
      out.u16(field);
    }
  }

  static elf_internal_shdr swap_shdr_in(const quv *file, byte_span record) {
    const bool sign_extend_vma = elf_backend(file).sign_extend_vma;
    return with_fields<sizeof_shdr>(file, record,
                                    [&](auto in) { return header_in(sign_extend_vma, in); });
  }

  /// Calls `swap.template operator()<Order, SignExtendVma>()` with the file's byte order and its
  /// back end's sign extension of addresses, so that each is a constant of the loop it runs.
  template <class swapper>
  static auto in_file_form(const quv *file, const swapper &swap) {
    const bool big = quv_byte_order(file) == byte_order::big;
    if (elf_backend(file).sign_extend_vma) {
      return big ? swap.template operator()<byte_order::big, true>()
                 : swap.template operator()<byte_order::little, true>();
    }
    return big ? swap.template operator()<byte_order::big, false>()
               : swap.template operator()<byte_order::little, false>();
  }
  /// Swaps in a table of section headers, as many as `headers` holds, each whole in `records`;
  /// the byte order and the vector's settings are found once for the table.
  static void swap_shdrs_in(const quv *file, byte_span records,
                            std::span<elf_internal_shdr> headers) {
    if (records.size() / sizeof_shdr < headers.size()) _quv_abort();
    // The byte order and the sign extension are made constants of the loop, as for symbols.
    const auto swap_all = [&]<byte_order Order, bool SignExtendVma>() {
      const uint8_t *record = records.data();
      for (elf_internal_shdr &header : headers) {
        new (&header)
            elf_internal_shdr(header_in(SignExtendVma, fields<Order, true>{{record, sizeof_shdr}}));
        record += sizeof_shdr;
      }
    };
    return in_file_form(file, swap_all);
  }

  static void swap_shdr_out(const quv *file, const elf_internal_shdr &header,
                            mutable_byte_span record) {
    byte_writer out(record, quv_byte_order(file));
    out.u32(header.sh_name);
    out.u32(header.sh_type);
    out.write<Word>(header.sh_flags);
    out.write<Word>(header.sh_addr);
    out.write<Word>(header.sh_offset);
    out.write<Word>(header.sh_size);
    out.u32(header.sh_link);
    out.u32(header.sh_info);
    out.write<Word>(header.sh_addralign);
    out.write<Word>(header.sh_entsize);
  }

  static elf_internal_phdr swap_phdr_in(const quv *file, byte_span record) {
    byte_reader in = quv_reader(file, record);
    elf_internal_phdr header{.p_type = in.u32()};
    if (is_64) header.p_flags = in.u32();
    header.p_offset = in.read<Word>();
    header.p_vaddr = read_address(file, in);
    header.p_paddr = read_address(file, in);
    header.p_filesz = in.read<Word>();
    header.p_memsz = in.read<Word>();
    if (!is_64) header.p_flags = in.u32();
    header.p_align = in.read<Word>();
    return header;
  }

  static void swap_phdr_out(const quv *file, const elf_internal_phdr &header,
                            mutable_byte_span record) {
    byte_writer out(record, quv_byte_order(file));
    out.u32(header.p_type);
    if (is_64) out.u32(header.p_flags);
    out.write<Word>(header.p_offset);
    out.write<Word>(header.p_vaddr);
    out.write<Word>(elf_backend(file).want_p_paddr_set_to_zero ? 0 : header.p_paddr);
    out.write<Word>(header.p_filesz);
    out.write<Word>(header.p_memsz);
    if (!is_64) out.u32(header.p_flags);
    out.write<Word>(header.p_align);
  }

  static constexpr size_t sizeof_ehdr = is_64 ? 64 : 52;
  static constexpr size_t sizeof_sym = is_64 ? 24 : 16;
  static constexpr size_t sizeof_shdr = is_64 ? 64 : 40;
  static constexpr size_t sizeof_rel = 2 * sizeof(Word);
  static constexpr size_t sizeof_rela = 3 * sizeof(Word);

  static bool swap_symbol_in(const quv *file, byte_span record, byte_span shndx,
                             elf_internal_sym &sym) {
    const bool sign_extend_vma = elf_backend(file).sign_extend_vma;
    return with_fields<sizeof_sym>(
        file, record, [&](auto in) { return symbol_in(sign_extend_vma, in, shndx, sym); });
  }

  /// Swaps in `count` records of a table, with their extended section indexes when `indexes`
  /// holds them, into the places that `place_of(i)` gives. The byte order and the vector's
  /// settings are found once for the whole table. Answers how many it swapped, which falls short
  /// of `count` only at a record whose extended index is missing.
  template <typename Places>
  static size_t swap_symbols_in(const quv *file, byte_span records, byte_span indexes, size_t count,
                                Places place_of) {
    // The byte order and the sign extension are made constants of the loop, which then has no
    // test of either for each record.
    const auto swap_all = [&]<byte_order Order, bool SignExtendVma>() {
      const uint8_t *record = records.data();
      const auto in = [&] { return fields<Order, true>{{record, sizeof_sym}}; };
      if (indexes.empty()) {
        for (size_t i = 0; i < count; ++i, record += sizeof_sym) {
          if (!symbol_in(SignExtendVma, in(), {}, place_of(i))) return i;
        }
        return count;
      }
      for (size_t i = 0; i < count; ++i, record += sizeof_sym) {
        const byte_span index = indexes.subspan(std::min(i * SHNDX_ENTRY_SIZE, indexes.size()));
        if (!symbol_in(SignExtendVma, in(), index, place_of(i))) return i;
      }
      return count;
    };
    if (records.size() / sizeof_sym < count) _quv_abort();
    return in_file_form(file, swap_all);
  }

  static void swap_symbol_out(const quv *file, const elf_internal_sym &sym,
                              mutable_byte_span record, mutable_byte_span shndx) {
    uint32_t index = sym.st_shndx;
    if (index >= SHN_FILE_LORESERVE && index < SHN_LORESERVE) {
      if (shndx.empty()) _quv_abort();
      byte_writer(shndx, quv_byte_order(file)).u32(index);
      index = SHN_FILE_XINDEX;
    }
    if (record.size() >= sizeof_sym) {
      return quv_byte_order(file) == byte_order::big
                 ? swap_record_out<byte_order::big>(sym, index, record.data())
                 : swap_record_out<byte_order::little>(sym, index, record.data());
    }

    byte_writer out(record, quv_byte_order(file));
    const auto write_value_and_size = [&] {
      out.write<Word>(sym.st_value);
      out.write<Word>(sym.st_size);
    };
    out.u32(sym.st_name);
    if (!is_64) write_value_and_size();
    out.u8(sym.st_info);
    out.u8(sym.st_other);
    out.u16(index);
    if (is_64) write_value_and_size();
  }

  static elf_internal_dyn swap_dyn_in(const quv *file, byte_span record) {
    byte_reader in = quv_reader(file, record);
    return {.d_tag = in.read<Word>(), .d_un = in.read<Word>()};
  }

  static void swap_dyn_out(const quv *file, const elf_internal_dyn &entry,
                           mutable_byte_span record) {
    byte_writer out(record, quv_byte_order(file));
    out.write<Word>(entry.d_tag);
    out.write<Word>(entry.d_un);
  }

  template <bool WithAddend>
  static void swap_reloc_in(const quv *file, byte_span record, elf_internal_rela *reloc) {
    constexpr size_t size = WithAddend ? sizeof_rela : sizeof_rel;
    *reloc = with_fields<size>(file, record, [](auto in) { return reloc_in<WithAddend>(in); });
  }

  /// The fields of a record, read at their offsets in the byte order `Order`. The bounds are
  /// checked once for a record that is `IsWhole`; in one cut short, a field that does not lie
  /// wholly within it reads as zero, as it would through a cursor.
  template <byte_order Order, bool IsWhole>
  struct fields {
    byte_span record;

    template <std::unsigned_integral T>
    T at(size_t offset) const {
      if (!IsWhole && !range_fits(offset, sizeof(T), record.size())) return 0;
      return load<T>(record.data() + offset, Order);
    }
  };

  /// A relocation record of the class.
  template <bool WithAddend, class Fields>
  static elf_internal_rela reloc_in(Fields in) {
    constexpr size_t word = sizeof(Word);
    return {.r_offset = in.template at<Word>(0),
            .r_info = in.template at<Word>(word),
            .r_addend = WithAddend ? sign_extend(in.template at<Word>(2 * word), 8 * word) : 0};
  }

  template <bool WithAddend>
  static void swap_reloc_out(const quv *file, const elf_internal_rela *reloc,
                             mutable_byte_span record) {
    byte_writer out(record, quv_byte_order(file));
    out.write<Word>(reloc->r_offset);
    out.write<Word>(reloc->r_info);
    if (WithAddend) out.write<Word>(reloc->r_addend);
  }

private:
  // Where a symbol record's fields lie.
  static constexpr size_t value_offset = is_64 ? 8 : 4;
  static constexpr size_t size_offset = value_offset + sizeof(Word);
  static constexpr size_t info_offset = is_64 ? 4 : 12;

  /// Calls `read` with the fields of a record of `Size` bytes, in the file's byte order.
  template <size_t Size, class Read>
  static auto with_fields(const quv *file, byte_span record, Read read) {
    const bool is_whole = record.size() >= Size;
    if (quv_byte_order(file) == byte_order::big) {
      return is_whole ? read(fields<byte_order::big, true>{record})
                      : read(fields<byte_order::big, false>{record});
    }
    return is_whole ? read(fields<byte_order::little, true>{record})
                    : read(fields<byte_order::little, false>{record});
  }

  /// A symbol record, with its section index from `shndx` when the record says that it is kept
  /// there.
  template <byte_order Order, bool IsWhole>
  static bool symbol_in(bool sign_extend_vma, fields<Order, IsWhole> in, byte_span shndx,
                        elf_internal_sym &sym) {
    const Word value = in.template at<Word>(value_offset);
    sym.st_name = in.template at<uint32_t>(0);
    sym.st_value = sign_extend_vma ? sign_extend(value, 8 * sizeof(Word)) : value;
    sym.st_size = in.template at<Word>(size_offset);
    sym.st_info = in.template at<uint8_t>(info_offset);
    sym.st_other = in.template at<uint8_t>(info_offset + 1);
    sym.st_shndx = in.template at<uint16_t>(info_offset + 2);
    // Every symbol read passes here, and nearly all name an ordinary section.
    if (sym.st_shndx < SHN_FILE_LORESERVE) [[likely]]
      return true;
    if (sym.st_shndx == SHN_FILE_XINDEX) {
      if (shndx.empty()) return false;
      sym.st_shndx = fields<Order, false>{shndx}.template at<uint32_t>(0);
    } else {
      sym.st_shndx += SHN_LORESERVE - SHN_FILE_LORESERVE;
    }
    return true;
  }

  /// A file header.
  template <byte_order Order, bool IsWhole>
  static elf_internal_ehdr file_header_in(bool sign_extend_vma, fields<Order, IsWhole> in) {
    constexpr size_t word = sizeof(Word);
    constexpr size_t counts = 28 + 3 * word;  // Where the six 16-bit sizes and counts begin.
    elf_internal_ehdr header;
    for (size_t i = 0; i < std::size(header.e_ident); ++i)
      header.e_ident[i] = in.template at<uint8_t>(i);
    header.e_type = in.template at<uint16_t>(EI_NIDENT);
    header.e_machine = in.template at<uint16_t>(EI_NIDENT + 2);
    header.e_version = in.template at<uint32_t>(EI_NIDENT + 4);
    const Word entry = in.template at<Word>(24);
    header.e_entry = sign_extend_vma ? sign_extend(entry, 8 * word) : quv_vma{entry};
    header.e_phoff = in.template at<Word>(24 + word);
    header.e_shoff = in.template at<Word>(24 + 2 * word);
    header.e_flags = in.template at<uint32_t>(24 + 3 * word);
    header.e_ehsize = in.template at<uint16_t>(counts);
    header.e_phentsize = in.template at<uint16_t>(counts + 2);
    header.e_phnum = in.template at<uint16_t>(counts + 4);
    header.e_shentsize = in.template at<uint16_t>(counts + 6);
    header.e_shnum = in.template at<uint16_t>(counts + 8);
    header.e_shstrndx = in.template at<uint16_t>(counts + 10);
    return header;
  }

  /// A section header.
  template <byte_order Order, bool IsWhole>
  static elf_internal_shdr header_in(bool sign_extend_vma, fields<Order, IsWhole> in) {
    constexpr size_t word = sizeof(Word);
    const Word word_address = in.template at<Word>(8 + word);
    const quv_vma address =
        sign_extend_vma ? sign_extend(word_address, 8 * word) : quv_vma{word_address};
    return {.sh_name = in.template at<uint32_t>(0),
            .sh_type = in.template at<uint32_t>(4),
            .sh_flags = in.template at<Word>(8),
            .sh_addr = address,
            .sh_offset = static_cast<file_ptr>(in.template at<Word>(8 + 2 * word)),
            .sh_size = in.template at<Word>(8 + 3 * word),
            .sh_link = in.template at<uint32_t>(8 + 4 * word),
            .sh_info = in.template at<uint32_t>(12 + 4 * word),
            .sh_addralign = in.template at<Word>(16 + 4 * word),
            .sh_entsize = in.template at<Word>(16 + 5 * word)};
  }

  template <byte_order Order>
  static void swap_record_out(const elf_internal_sym &sym, uint32_t index, uint8_t *record) {
    store<uint32_t>(record, sym.st_name, Order);
    store<Word>(record + value_offset, sym.st_value, Order);
    store<Word>(record + size_offset, sym.st_size, Order);
    record[info_offset] = sym.st_info;
    record[info_offset + 1] = sym.st_other;
    store<uint16_t>(record + info_offset + 2, index, Order);
  }

public:
  static constexpr elf_size_info size_info() {
    return {.sizeof_ehdr = sizeof_ehdr,
            .sizeof_phdr = is_64 ? 56 : 32,
            .sizeof_shdr = sizeof_shdr,
            .sizeof_rel = sizeof_rel,
            .sizeof_rela = sizeof_rela,
            .sizeof_sym = sizeof_sym,
            .sizeof_dyn = 2 * sizeof(Word),
            .sizeof_note = ELF_NOTE_HEADER_SIZE + 1,
            .sizeof_hash_entry = 4,
            .int_rels_per_ext_rel = 1,
            .arch_size = 8 * sizeof(Word),
            .log_file_align = is_64 ? 3 : 2,
            .elfclass = is_64 ? ELFCLASS64 : ELFCLASS32,
            .ev_current = EV_CURRENT,
            .swap_ehdr_in = swap_ehdr_in,
            .swap_ehdr_out = swap_ehdr_out,
            .swap_shdr_in = swap_shdr_in,
            .swap_shdr_out = swap_shdr_out,
            .swap_phdr_in = swap_phdr_in,
            .swap_phdr_out = swap_phdr_out,
            .write_out_phdrs = quv_elf_write_out_phdrs,
            .write_shdrs_and_ehdr = quv_elf_write_shdrs_and_ehdr,
            .checksum_contents = quv_elf_checksum_contents,
            .write_relocs = quv_elf_write_relocs,
            .swap_symbol_in = swap_symbol_in,
            .swap_symbol_out = swap_symbol_out,
            .slurp_reloc_table = quv_elf_slurp_reloc_table,
            .slurp_symbol_table = quv_elf_slurp_symbol_table,
            .swap_dyn_in = swap_dyn_in,
            .swap_dyn_out = swap_dyn_out,
            .swap_reloc_in = swap_reloc_in<false>,
            .swap_reloc_out = swap_reloc_out<false>,
            .swap_reloca_in = swap_reloc_in<true>,
            .swap_reloca_out = swap_reloc_out<true>};
  }
};

inline constexpr elf_size_info _quv_elf32_size_info = elf_class<uint32_t>::size_info();
inline constexpr elf_size_info _quv_elf64_size_info = elf_class<uint64_t>::size_info();
