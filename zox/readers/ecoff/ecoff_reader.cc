// The symbol-file reader of ECOFF files, whose whole symbol table is ECOFF symbolic information.
// ECOFF information inside ELF files goes through the ELF reader instead.
//
// The reader takes the tables from the handle's ECOFF private data. Alpha executables add the
// functions of their dynamic symbol table, whose undefined entries name their code through the
// GOT.

#include "zox/readers/ecoff/ecoff_reader.h"

#include "pallum/byte_reader.h"
#include "quv/core/arch.h"
#include "quv/core/error.h"
#include "quv/core/queries.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "quv/ecoff/format_data.h"
#include "zox/base/errors.h"
#include "zox/readers/ecoff/mdebug_read.h"
#include "zox/readers/stabs/stabs_file_info.h"
#include "zox/readers/stabs/stabs_state.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/section_addresses.h"
#include "zox/symtab/symfile.h"

namespace {

constexpr uint32_t dt_null = 0;
constexpr uint32_t dt_mips_local_gotno = 0x7000000a;
constexpr uint32_t dt_mips_gotsym = 0x70000013;
constexpr size_t dynamic_entry_size = 16;
constexpr size_t dynamic_symbol_size = 24;
constexpr size_t got_entry_size = 8;

// Reserved section indexes of Alpha dynamic symbols.
constexpr uint16_t shn_undef = 0;
constexpr uint16_t shn_acommon = 0xff00;
constexpr uint16_t shn_text = 0xff01;
constexpr uint16_t shn_data = 0xff02;
constexpr uint16_t shn_abs = 0xfff1;

constexpr unsigned stb_global = 1;

/// The reserved section indexes of defined symbols: the objfile's section and the kinds.
struct reserved_section {
  uint16_t shndx;
  int objfile::*index;
  const char *unset_message;
  minimal_symbol_type global, local;
};
constexpr reserved_section reserved_sections[] = {
    {shn_text, &objfile::sect_index_text, "sect_index_text not initialized", mst_text,
     mst_file_text},
    {shn_data, &objfile::sect_index_data, "sect_index_data not initialized", mst_data,
     mst_file_data},
    {shn_acommon, &objfile::sect_index_bss, "Section index is uninitialized", mst_bss,
     mst_file_bss},
};
constexpr unsigned stt_func = 2;

void mipscoff_new_init(objfile *) {
  stabsread_new_init();
  buildsym_new_init();
}

void mipscoff_symfile_init(objfile *) {}
/// Frees what the stabs inside the tables left with the objfile.
void mipscoff_symfile_finish(objfile *file) {
  delete static_cast<stabs_file_info *>(file->sym_stab_info);
  file->sym_stab_info = nullptr;
}

/// A section's contents; nothing when the file cannot hold a section of its claimed size.
std::optional<std::vector<zox_byte>> section_bytes(quv *handle, quv_section *section) {
  return quv_malloc_and_get_section(handle, section);
}

CORE_ADDR reserved_section_offset(const objfile *file, int index, const char *message) {
  if (index < 0) internal_error(__FILE__, __LINE__, "%s", message);
  return file->section_offsets[index];
}

struct dynamic_tables {
  std::vector<zox_byte> dynsym, dynstr, dynamic, got;
};

std::optional<dynamic_tables> read_dynamic_tables(quv *handle) {
  alpha_dynamic_sections found;
  for (quv_section *section : quv_sections(handle))
    alphacoff_locate_sections(handle, section, found);
  if (!found.dynsym || !found.dynstr || !found.dynamic || !found.got) return std::nullopt;
  auto dynsym = section_bytes(handle, found.dynsym);
  auto dynstr = section_bytes(handle, found.dynstr);
  auto dynamic = section_bytes(handle, found.dynamic);
  auto got = section_bytes(handle, found.got);
  if (!dynsym || !dynstr || !dynamic || !got) return std::nullopt;
  return dynamic_tables{std::move(*dynsym), std::move(*dynstr), std::move(*dynamic),
                        std::move(*got)};
}

/// The GOT's first dynamic symbol and its count of local entries, from the dynamic section.
struct got_layout {
  uint32_t local_gotno = 0;
  uint32_t gotsym = 0;
};

std::optional<got_layout> find_got_layout(byte_span dynamic, byte_order order) {
  std::optional<uint32_t> local_gotno, gotsym;
  for (size_t at = 0; at + dynamic_entry_size <= dynamic.size(); at += dynamic_entry_size) {
    byte_reader in(dynamic, order, at);
    const uint32_t tag = in.u32();
    in.seek(at + 8);
    const uint32_t value = in.u32();
    if (tag == dt_null) break;
    if (tag == dt_mips_local_gotno && !local_gotno) local_gotno = value;
    if (tag == dt_mips_gotsym && !gotsym) gotsym = value;
  }
  if (!local_gotno || !gotsym) return std::nullopt;
  return got_layout{*local_gotno, *gotsym};
}

struct dynamic_symbol {
  uint32_t name = 0;
  uint8_t info = 0;
  uint16_t shndx = 0;
  uint64_t value = 0;

  unsigned binding() const { return info >> 4; }
  unsigned kind() const { return info & 0xf; }
};

dynamic_symbol read_dynamic_symbol(byte_span table, size_t index, byte_order order) {
  byte_reader in(table, order, index * dynamic_symbol_size);
  dynamic_symbol sym;
  sym.name = in.u32();
  sym.info = in.u8();
  in.skip(1);  // other
  sym.shndx = in.u16();
  sym.value = in.u64();
  return sym;
}

/// The name at `offset` of a string section, up to its NUL or the end of the section.
std::string_view dynamic_name(byte_span strings, uint32_t offset) {
  const auto *start = reinterpret_cast<const char *>(strings.data()) + offset;
  const size_t room = strings.size() - offset;
  return std::string_view(start, strnlen(start, room));
}

/// The address of an undefined function: its own value, or else its GOT entry. Nothing when
/// neither gives one.
std::optional<CORE_ADDR> undefined_function_address(const dynamic_symbol &sym, size_t index,
                                                    const got_layout &layout, byte_span got,
                                                    byte_order order) {
  if (sym.value != 0) return sym.value;
  const int64_t slot = static_cast<int64_t>(index) - layout.gotsym + layout.local_gotno;
  if (slot < 0) return std::nullopt;
  const uint64_t offset = static_cast<uint64_t>(slot) * got_entry_size;
  if (offset + got_entry_size > got.size()) return std::nullopt;
  byte_reader in(got, order, offset);
  const uint64_t entry = in.u64();
  if (entry == 0) return std::nullopt;
  return entry;
}

/// Records one dynamic symbol, or nothing when it names nothing this reader keeps.
void record_dynamic_symbol(std::string_view name, const dynamic_symbol &sym, size_t index,
                           const got_layout &layout, const dynamic_tables &tables, byte_order order,
                           bool stripped, objfile *file) {
  const bool global = sym.binding() == stb_global;
  if (sym.shndx == shn_undef) {
    if (!global || sym.kind() != stt_func) return;
    auto address = undefined_function_address(sym, index, layout, tables.got, order);
    if (address) prim_record_minimal_symbol(name, *address, mst_solib_trampoline, file);
    return;
  }
  if (!stripped) return;
  if (sym.shndx == shn_abs) {
    prim_record_minimal_symbol(name, sym.value, mst_abs, file);
    return;
  }
  for (const reserved_section &row : reserved_sections) {
    if (row.shndx != sym.shndx) continue;
    const CORE_ADDR offset = reserved_section_offset(file, file->*row.index, row.unset_message);
    prim_record_minimal_symbol(name, sym.value + offset, global ? row.global : row.local, file);
  }
}

void mipscoff_symfile_read(objfile *file, symfile_add_flags) {
  minimal_symbol_reader reader;
  quv *handle = file->oquv;
  ecoff_format_data *data = quv_ecoff_data(handle);
  if (!data || !data->debug_swap) quv_fail(quv_error_invalid_operation);
  if (!data || !data->debug_swap ||
      !data->debug_swap->read_debug_info(handle, nullptr, data->debug_info)) {
    error(_("Error reading symbol table: %s"), quv_errmsg(quv_get_error()));
  }
  // The handle keeps its tables; the objfile gets a copy of its own.
  mdebug_build_psymtabs(file, *data->debug_swap, data->debug_info);
  if (quv_get_arch(handle) == quv_arch_alpha) read_alphacoff_dynamic_symtab(file);
  install_minimal_symbols(file);
}

sym_fns ecoff_sym_fns = {
    .sym_flavour = quv_target_ecoff_flavour,
    .sym_new_init = mipscoff_new_init,
    .sym_init = mipscoff_symfile_init,
    .sym_read = mipscoff_symfile_read,
    .sym_finish = mipscoff_symfile_finish,
    .sym_offsets = default_symfile_offsets,
    .sym_segments = default_symfile_segments,
};

}  // namespace

void alphacoff_locate_sections(quv *, quv_section *section, alpha_dynamic_sections &found) {
  const std::string_view name = section->name;
  if (name == ".dynsym")
    found.dynsym = section;
  else if (name == ".dynstr")
    found.dynstr = section;
  else if (name == ".dynamic")
    found.dynamic = section;
  else if (name == ".got")
    found.got = section;
}

void read_alphacoff_dynamic_symtab(objfile *file) {
  quv *handle = file->oquv;
  const std::optional<dynamic_tables> tables = read_dynamic_tables(handle);
  if (!tables) return;
  const byte_order order =
      handle->xvec->header_byteorder == QUV_ENDIAN_BIG ? byte_order::big : byte_order::little;
  const std::optional<got_layout> layout = find_got_layout(tables->dynamic, order);
  if (!layout) return;
  const bool stripped = handle->symcount == 0;
  const size_t count = tables->dynsym.size() / dynamic_symbol_size;
  for (size_t index = 1; index < count; ++index) {
    const dynamic_symbol sym = read_dynamic_symbol(tables->dynsym, index, order);
    if (sym.name >= tables->dynstr.size()) continue;
    const std::string_view name = dynamic_name(tables->dynstr, sym.name);
    if (name.empty() || name.starts_with('.')) continue;
    record_dynamic_symbol(name, sym, index, *layout, *tables, order, stripped, file);
  }
}

void _initialize_mipsread() { add_symtab_fns(&ecoff_sym_fns); }
