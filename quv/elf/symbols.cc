// Reading, naming and printing symbols.

#include "quv/elf/symbols.h"

#include <cstring>
#include <memory>
#include <type_traits>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/class.h"
#include "quv/elf/elf.h"
#include "quv/elf/sections.h"

namespace {

/// Entries as the file's stream holds them, or else as read into a buffer of their own, which is
/// not cleared first, since the read fills it.
struct entry_bytes {
  std::unique_ptr<quv_byte[]> data;
  byte_span entries;

  byte_span bytes() const { return entries; }
};

/// Where a run of a table's entries lies, with its bytes where the file's stream holds them.
struct entry_run {
  file_ptr position;
  size_t size;
  std::optional<byte_span> held;
};

/// Whether the table has `count` entries from entry `first` on and the file holds their bytes;
/// sets the error where not. Counts taken from a header are checked so before anything is made
/// for them. The stream is asked for the bytes once, here, for the read that follows.
std::optional<entry_run> find_entries(quv *file, const elf_internal_shdr &table, size_t entry_size,
                                      size_t first, size_t count) {
  if (!range_fits(first, count, table.sh_size / entry_size)) {
    quv_set_error(quv_error_bad_value);
    return std::nullopt;
  }
  entry_run run{.position = static_cast<file_ptr>(static_cast<ufile_ptr>(table.sh_offset) +
                                                  first * entry_size),
                .size = count * entry_size};
  run.held = quv_held_bytes(file, run.position, run.size);
  if (!run.held && !quv_file_holds(file, run.position, run.size)) return std::nullopt;
  return run;
}

/// Reads a run of entries that `find_entries` has found.
std::optional<entry_bytes> read_run(quv *file, const entry_run &run) {
  entry_bytes entries;
  if (run.held) {
    entries.entries = *run.held;
    return entries;
  }
  entries.data = std::make_unique_for_overwrite<quv_byte[]>(run.size);
  entries.entries = byte_span(entries.data.get(), run.size);
  if (!quv_read_at(file, run.position, {entries.data.get(), run.size})) return std::nullopt;
  return entries;
}

/// Reads `count` entries of a table from entry `first` on.
std::optional<entry_bytes> read_entries(quv *file, const elf_internal_shdr &table,
                                        size_t entry_size, size_t first, size_t count) {
  const std::optional<entry_run> run = find_entries(file, table, entry_size, first, count);
  if (!run) return std::nullopt;
  return read_run(file, *run);
}

/// Swaps in `count` records; answers how many it swapped before one that lacks its extended
/// section index. The classes' own converters are called directly, so that they work on the whole
/// table with what they need found once.
template <typename Places>
size_t swap_records_in(const quv *file, byte_span records, byte_span indexes, size_t count,
                       Places place_of) {
  const elf_size_info &sizes = elf_sizes(file);
  if (sizes.swap_symbol_in == elf_class<uint32_t>::swap_symbol_in) {
    return elf_class<uint32_t>::swap_symbols_in(file, records, indexes, count, place_of);
  }
  if (sizes.swap_symbol_in == elf_class<uint64_t>::swap_symbol_in) {
    return elf_class<uint64_t>::swap_symbols_in(file, records, indexes, count, place_of);
  }
  for (size_t i = 0; i < count; ++i) {
    const byte_span record = records.subspan(i * sizes.sizeof_sym);
    const byte_span index = indexes.subspan(indexes.empty() ? 0 : i * SHNDX_ENTRY_SIZE);
    if (!sizes.swap_symbol_in(file, record, index, place_of(i))) return i;
  }
  return count;
}

/// Swaps `count` symbols, from index `first` on, into the places that `place_of(i)` gives for
/// the i-th of them, once `find_entries` has found them in the file as `run`.
template <typename Places>
bool swap_symbols_in(quv *file, const elf_internal_shdr &symtab, const entry_run &run, size_t count,
                     size_t first, Places place_of) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  const auto records = read_run(file, run);
  // A name table cut short by the file's end is damage, not a run of missing names.
  if (!records || !elf_string_table_fits(file, symtab.sh_link)) return false;
  std::optional<entry_bytes> indexes = entry_bytes();
  if (&symtab == &elf.symtab_hdr && elf.symtab_shndx_hdr().sh_size != 0) {
    indexes = read_entries(file, elf.symtab_shndx_hdr(), SHNDX_ENTRY_SIZE, first, count);
    if (!indexes) return false;
  }

  const size_t swapped = swap_records_in(file, records->bytes(), indexes->bytes(), count, place_of);
  if (swapped == count) return true;
  _quv_error_handler(_("%B symbol number %lu references nonexistent SHT_SYMTAB_SHNDX section"),
                     file, first + swapped);
  quv_set_error(quv_error_bad_value);
  return false;
}

quv_section *section_of_index(const quv *file, uint32_t index) {
  if (index == SHN_UNDEF) return &quv_und_section;
  if (index == SHN_COMMON) return &quv_com_section;
  quv_section *section = quv_section_from_elf_index(file, index);
  return section ? section : &quv_abs_section;
}

flagword flags_of_binding(const elf_internal_sym &sym) {
  switch (elf_st_bind(sym.st_info)) {
  case STB_LOCAL: return QSF_LOCAL;
  case STB_GLOBAL: return sym.st_shndx == SHN_UNDEF || sym.st_shndx == SHN_COMMON ? 0 : QSF_GLOBAL;
  case STB_WEAK: return QSF_WEAK;
  case STB_GNU_UNIQUE: return QSF_UNIQUE;
  default: return QSF_NO_FLAGS;
  }
}

flagword flags_of_type(const elf_internal_sym &sym) {
  switch (elf_st_type(sym.st_info)) {
  case STT_OBJECT:
  case STT_COMMON: return QSF_OBJECT;
  case STT_FUNC: return QSF_FUNCTION;
  case STT_SECTION: return QSF_SECTION_SYM | QSF_DEBUGGING;
  case STT_FILE: return QSF_FILE | QSF_DEBUGGING;
  case STT_TLS: return QSF_THREAD_LOCAL;
  case STT_RELC: return QSF_RELC;
  case STT_SRELC: return QSF_SRELC;
  case STT_GNU_IFUNC: return QSF_INDIRECT_FUNCTION;
  default: return QSF_NO_FLAGS;
  }
}

/// The symbols' names, found in their string table once the first name that needs it has read
/// it; until then, and for what it cannot answer, the general way.
class symbol_names {
public:
  symbol_names(quv *file, const elf_internal_shdr &symtab) : file_(file), symtab_(symtab) {}

  const char *name_of(const elf_internal_sym &sym) {
    if (sym.st_name != 0 && sym.st_name < strings_.size()) return strings_.data() + sym.st_name;
    const char *name = quv_elf_sym_name(file_, symtab_, sym, nullptr);
    if (strings_.empty() && sym.st_name != 0 && symtab_.sh_link < elf_numsections(file_)) {
      // A name read from it has loaded the table, for good.
      const elf_internal_shdr &table = *elf_tdata(file_)->elf_sect_ptr[symtab_.sh_link];
      if (table.contents != nullptr) {
        strings_ = {reinterpret_cast<const char *>(table.contents), size_t(table.sh_size)};
      }
    }
    return name;
  }

private:
  quv *file_;
  const elf_internal_shdr &symtab_;
  std::string_view strings_;
};

/// Fills in the library's view of the ELF symbol that `symbol.elf_sym` holds.
void fill_symbol(quv *file, symbol_names &names, elf_symbol_type &symbol) {
  const elf_internal_sym &sym = symbol.elf_sym;
  symbol.the_quv = file;
  symbol.name = names.name_of(sym);
  symbol.section = section_of_index(file, sym.st_shndx);
  // ELF keeps a common symbol's alignment in its value, where the library keeps its size.
  symbol.value = sym.st_shndx == SHN_COMMON ? sym.st_size : sym.st_value;
  if (elf_is_linked(file)) symbol.value -= symbol.section->vma;
  symbol.flags = flags_of_binding(sym) | flags_of_type(sym);
}

/// The version-symbol section; empty when there is none that fits `count` symbols.
std::optional<entry_bytes> read_versions(quv *file, size_t count) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  if (elf.dynversym_section == 0) return entry_bytes();
  const size_t versions = elf.dynversym_hdr().sh_size / ELF_VERSYM_SIZE;
  if (versions == count) return read_entries(file, elf.dynversym_hdr(), ELF_VERSYM_SIZE, 0, count);
  _quv_error_handler(_("%s: version count (%ld) does not match symbol count (%ld)"), file->filename,
                     versions, count);
  return entry_bytes();
}

const char *version_name(const elf_obj_tdata &elf, unsigned index) {
  if (index == VER_NDX_LOCAL) return "";
  if (index == VER_NDX_GLOBAL) return "Base";
  if (index <= elf.verdef.size()) {
    const char *name = elf.verdef[index - 1].vd_name_text;
    return name ? name : "<corrupt>";
  }
  const char *name = "";
  for (const elf_internal_verneed &need : elf.verref) {
    for (const elf_internal_vernaux &version : need.vn_aux_list) {
      if (version.vna_other != index) continue;
      name = version.vna_name_text;
      break;
    }
  }
  return name;
}

void print_version(const elf_obj_tdata &elf, FILE *stream, uint16_t version) {
  if (elf.dynversym_section == 0 || (elf.dynverdef_section == 0 && elf.dynverref_section == 0)) {
    return;
  }
  constexpr int hidden_name_width = 10;
  const char *name = version_name(elf, version & VERSYM_VERSION);
  if (version & VERSYM_HIDDEN) {
    fprintf(stream, " (%s)", name);
    for (size_t column = strlen(name); column < hidden_name_width; ++column) fputc(' ', stream);
  } else {
    fprintf(stream, "  %-11s", name);
  }
}

void print_other(FILE *stream, uint8_t other) {
  switch (other) {
  case STV_DEFAULT: break;
  case STV_INTERNAL: fputs(" .internal", stream); break;
  case STV_HIDDEN: fputs(" .hidden", stream); break;
  case STV_PROTECTED: fputs(" .protected", stream); break;
  default: fprintf(stream, " 0x%02x", other);
  }
}

void print_whole_symbol(quv *file, FILE *stream, const quv_symbol *symbol) {
  const auto hook = elf_backend(file).print_symbol_all;
  const char *name = hook ? hook(file, stream, symbol) : nullptr;
  if (name == nullptr) {
    name = symbol->name;
    quv_print_symbol_vandf(file, stream, symbol);
  }
  fprintf(stream, " %s\t", symbol->section ? symbol->section->name : "(*none*)");

  const elf_symbol_type *record = elf_symbol_from(symbol);
  const elf_internal_sym sym = record ? record->elf_sym : elf_internal_sym{};
  const bool is_common = symbol->section && quv_is_com_section(symbol->section);
  quv_fprintf_vma(file, stream, is_common ? sym.st_value : sym.st_size);
  print_version(*elf_tdata(file), stream, record ? record->version : VER_NDX_LOCAL);
  print_other(stream, sym.st_other);
  fprintf(stream, " %s", name);
}

/// The PLT's relocation section, if the file has a usable one.
quv_section *find_plt_relocations(const quv *file) {
  const elf_backend_data &backend = elf_backend(file);
  const char *name = backend.relplt_name;
  if (name == nullptr) name = backend.rela_plts_and_copies_p ? ".rela.plt" : ".rel.plt";
  quv_section *section = quv_get_section_by_name(file, name);
  if (section == nullptr) return nullptr;
  const elf_internal_shdr &header = elf_data(section)->this_hdr;
  const bool usable =
      elf_is_reloc_header(header) && header.sh_link == elf_tdata(file)->dynsymtab_section;
  return usable ? section : nullptr;
}

quv_symbol make_plt_symbol(quv *file, quv_section *plt, const arelent &reloc, quv_vma address) {
  quv_symbol symbol = **reloc.sym_ptr_ptr;
  std::string name = symbol.name;
  if (reloc.addend != 0) {
    string_appendf(name, "+0x%lx", reloc.addend & low_bits_mask(elf_sizes(file).arch_size));
  }
  symbol.name = quv_strdup(file, name + "@plt");
  if (!(symbol.flags & QSF_LOCAL)) symbol.flags |= QSF_GLOBAL;
  symbol.flags |= QSF_SYNTHETIC;
  symbol.section = plt;
  symbol.value = address - plt->vma;
  symbol.udata = {};
  return symbol;
}

}  // namespace

std::optional<std::vector<elf_internal_sym>>
quv_elf_get_elf_syms(quv *file, const elf_internal_shdr &symtab, size_t count, size_t first) {
  std::vector<elf_internal_sym> symbols;
  if (!quv_elf_read_elf_syms(file, symtab, count, first, symbols)) return std::nullopt;
  return symbols;
}

bool quv_elf_read_elf_syms(quv *file, const elf_internal_shdr &symtab, size_t count, size_t first,
                           std::vector<elf_internal_sym> &symbols) {
  if (!quv_is_elf(file)) _quv_abort();
  if (count == 0) return true;
  const auto run = find_entries(file, symtab, elf_sizes(file).sizeof_sym, first, count);
  if (!run) return false;
  if (symbols.size() < count) symbols.resize(count);
  return swap_symbols_in(file, symtab, *run, count, first,
                         [&](size_t i) -> elf_internal_sym & { return symbols[i]; });
}

bool quv_elf_read_whole_symtab(quv *file, std::vector<elf_internal_sym> &symbols) {
  if (!quv_is_elf(file)) return false;
  const elf_obj_tdata &elf = *elf_tdata(file);
  const elf_internal_shdr &symtab = elf.symtab_hdr;
  const size_t count = symtab.sh_size / elf_sizes(file).sizeof_sym;
  if (count == 0 || elf.symtab_shndx_hdr().sh_size != 0) return false;
  const quv_error_type earlier_error = quv_get_error();
  const auto read = [&] {
    const auto run = find_entries(file, symtab, elf_sizes(file).sizeof_sym, 0, count);
    const auto records = run ? read_run(file, *run) : std::nullopt;
    if (!records || !elf_string_table_fits(file, symtab.sh_link)) return false;
    if (symbols.size() < count) symbols.resize(count);
    const auto place_of = [&](size_t i) -> elf_internal_sym & { return symbols[i]; };
    return swap_records_in(file, records->bytes(), {}, count, place_of) == count;
  };
  if (read()) return true;
  quv_set_error(earlier_error);
  return false;
}

const char *quv_elf_sym_name(quv *file, const elf_internal_shdr &symtab,
                             const elf_internal_sym &sym, const quv_section *section) {
  unsigned table = symtab.sh_link;
  uint64_t offset = sym.st_name;
  if (offset == 0 && elf_st_type(sym.st_info) == STT_SECTION &&
      sym.st_shndx < elf_numsections(file)) {
    table = elf_header(file).e_shstrndx;
    offset = elf_tdata(file)->elf_sect_ptr[sym.st_shndx]->sh_name;
  }
  const char *name = quv_elf_string_from_elf_section(file, table, offset);
  if (name == nullptr) return "(null)";
  return *name == '\0' && section != nullptr ? section->name : name;
}

const elf_internal_sym *quv_sym_from_r_symndx(elf_symbol_cache &cache, quv *file,
                                              unsigned long index) {
  if (cache.file != file) cache = {file, {}};
  elf_symbol_cache::slot &slot = cache.slots[index % elf_symbol_cache::size];
  if (slot.index != index) {
    const auto read = quv_elf_get_elf_syms(file, elf_tdata(file)->symtab_hdr, 1, index);
    if (!read) return nullptr;
    slot = {index, read->front()};
  }
  return &slot.sym;
}

namespace {

std::optional<quv_symbol_table> slurp_symbol_table_in(quv *file, bool dynamic,
                                                      objalloc &records_pool) {
  const elf_backend_data &backend = elf_backend(file);
  const elf_obj_tdata &elf = *elf_tdata(file);
  if (dynamic && !elf_need_version_tables(file)) return std::nullopt;

  const elf_internal_shdr &symtab = dynamic ? elf.dynsymtab_hdr() : elf.symtab_hdr;
  const size_t entries = symtab.sh_size / backend.size_info->sizeof_sym;
  if (entries == 0) return quv_symbol_table();
  // The null symbol at index 0 is not handed out. Each record is made as its symbol is swapped
  // in and then filled whole, so the pool's memory is not cleared beforehand.
  static_assert(std::is_trivially_destructible_v<elf_symbol_type>);
  const auto run = find_entries(file, symtab, backend.size_info->sizeof_sym, 0, entries);
  if (!run) return std::nullopt;
  const size_t count = entries - 1;
  auto *const records =
      static_cast<elf_symbol_type *>(records_pool.allocate(count * sizeof(elf_symbol_type)));
  const quv_symbol_table table(
      static_cast<quv_symbol **>(records_pool.allocate(count * sizeof(quv_symbol *))), count);
  elf_internal_sym null_symbol;
  const auto place_of = [&](size_t index) -> elf_internal_sym & {
    return index == 0 ? null_symbol : (new (&records[index - 1]) elf_symbol_type)->elf_sym;
  };
  if (!swap_symbols_in(file, symtab, *run, entries, 0, place_of)) return std::nullopt;
  const auto versions = dynamic ? read_versions(file, entries) : entry_bytes();
  if (!versions) return std::nullopt;

  symbol_names names(file, symtab);
  for (size_t index = 1; index < entries; ++index) {
    elf_symbol_type &symbol = records[index - 1];
    table[index - 1] = &symbol;
    fill_symbol(file, names, symbol);
    if (dynamic) symbol.flags |= QSF_DYNAMIC;
    if (!versions->bytes().empty())
      symbol.version = quv_get_16(file, &versions->bytes()[index * ELF_VERSYM_SIZE]);
    if (backend.symbol_processing) backend.symbol_processing(file, &symbol);
  }
  if (backend.symbol_table_processing && !backend.symbol_table_processing(file, table)) {
    return std::nullopt;
  }
  return table;
}

}  // namespace

std::optional<quv_symbol_table> quv_elf_slurp_symbol_table(quv *file, bool dynamic) {
  return slurp_symbol_table_in(file, dynamic, file->memory);
}

std::optional<quv_symbol_table> quv_elf_canonicalize_symtab_in(quv *file, objalloc &records) {
  if (!quv_is_elf(file)) {
    quv_set_error(quv_error_invalid_operation);
    return std::nullopt;
  }
  const auto table = slurp_symbol_table_in(file, false, records);
  if (table) file->symcount = table->size();
  return table;
}

std::optional<quv_symbol_table> _quv_elf_canonicalize_symtab(quv *file) {
  const auto table = elf_sizes(file).slurp_symbol_table(file, false);
  if (table) file->symcount = table->size();
  return table;
}

std::optional<quv_symbol_table> _quv_elf_canonicalize_dynamic_symtab(quv *file) {
  if (elf_tdata(file)->dynsymtab_section == 0) {
    quv_set_error(quv_error_invalid_operation);
    return std::nullopt;
  }
  const auto table = elf_sizes(file).slurp_symbol_table(file, true);
  if (table) file->dynsymcount = table->size();
  return table;
}

std::optional<std::span<quv_symbol>> _quv_elf_get_synthetic_symtab(quv *file, quv_symbol_table,
                                                                   quv_symbol_table dynamic) {
  const elf_backend_data &backend = elf_backend(file);
  quv_section *relocs = find_plt_relocations(file);
  quv_section *plt = quv_get_section_by_name(file, ".plt");
  if (!elf_is_linked(file) || dynamic.empty() || !backend.plt_sym_val || !relocs || !plt) {
    return std::span<quv_symbol>();
  }
  if (!backend.size_info->slurp_reloc_table(file, relocs, dynamic, true)) return std::nullopt;

  std::vector<quv_symbol> symbols;
  for (size_t i = 0; i < elf_entry_count(elf_data(relocs)->this_hdr); ++i) {
    const arelent &reloc = relocs->relocation[i * backend.size_info->int_rels_per_ext_rel];
    if (const auto address = backend.plt_sym_val(i, plt, reloc)) {
      symbols.push_back(make_plt_symbol(file, plt, reloc, *address));
    }
  }
  return file->memory.copy_array(symbols);
}

quv_symbol *_quv_elf_make_empty_symbol(quv *file) {
  elf_symbol_type *symbol = quv_new<elf_symbol_type>(file);
  symbol->the_quv = file;
  return symbol;
}

void quv_elf_print_symbol(quv *file, FILE *stream, const quv_symbol *symbol,
                          quv_print_symbol_type level) {
  switch (level) {
  case quv_print_symbol_name: fputs(symbol->name, stream); break;
  case quv_print_symbol_more:
    fputs("elf ", stream);
    quv_fprintf_vma(file, stream, symbol->value);
    fprintf(stream, " %lx", uint64_t{symbol->flags});
    break;
  case quv_print_symbol_all: print_whole_symbol(file, stream, symbol); break;
  }
}

bool _quv_elf_is_local_label_name(quv *, std::string_view name) {
  return name.starts_with(".L") || name.starts_with("..") || name.starts_with("_.L_");
}

bool _quv_elf_is_function_type(unsigned type) { return type == STT_FUNC || type == STT_GNU_IFUNC; }

uint32_t quv_elf_hash(std::string_view name) {
  uint32_t hash = 0;
  for (unsigned char c : name) {
    hash = (hash << 4) + c;
    const uint32_t top = hash & 0xf0000000;
    hash ^= top | top >> 24;
  }
  return hash;
}

uint32_t quv_elf_bloom_hash(std::string_view name) {
  uint32_t hash = 5381;
  for (unsigned char c : name) hash = hash * 33 + c;
  return hash;
}
