// The stabs reader as a symbol-file reader: of a.out files, whose symbol table is the stabs, and
// the entry points through which the ELF and COFF readers hand it their stab sections.
//
// Entries that lie in the file are read into memory in buffers of 4096 entries, passing from one
// stab section to the next; a file that ends too soon shows when a read comes up empty.

#include "zox/readers/stabs/aout_layout.h"
#include "zox/readers/stabs/stab_reading.h"

#include <algorithm>
#include <cstdio>

#include "formats/stab.h"
#include "pallum/byte_reader.h"
#include "pallum/scope.h"
#include "quv/core/arch.h"
#include "quv/core/io.h"
#include "quv/core/queries.h"
#include "quv/core/reloc.h"
#include "quv/core/section.h"
#include "quv/core/symbol.h"
#include "quv/core/target.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/readers/stabs/stabs_file_info.h"
#include "zox/readers/stabs/stabs_state.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/section_addresses.h"
#include "zox/symtab/symfile.h"

namespace {

constexpr size_t symbuf_entries = 4096;

stabs_file_info *stab_info(objfile *file) {
  return static_cast<stabs_file_info *>(file->sym_stab_info);
}

/// The reader information of an objfile, made when its reader has made none.
stabs_file_info &obtain_stab_info(objfile *file) {
  if (!file->sym_stab_info) file->sym_stab_info = new stabs_file_info;
  return *stab_info(file);
}

void seek_or_fail(objfile *file, int64_t position) {
  if (quv_seek(file->oquv, position, SEEK_SET) != 0) perror_with_name(file->name);
}

/// Fills `info.entries` from the file: buffers of 4096 entries, each read no further than the
/// current stab section when there are several.
void read_entries_from_file(objfile *file, stabs_file_info &info) {
  quv *handle = file->oquv;
  const uint64_t wanted = info.entry_count * info.entry_size;
  const size_t buffer_size = symbuf_entries * info.entry_size;
  const bool sectioned = !info.more_stab_sections.empty();
  std::vector<zox_byte> buffer(buffer_size);
  uint64_t left = info.first_part_size;
  size_t next_section = 0;
  info.entries.clear();
  seek_or_fail(file, info.entries_offset);
  while (info.entries.size() < wanted) {
    size_t asked = buffer_size;
    if (sectioned) {
      if (left == 0 && next_section < info.more_stab_sections.size()) {
        quv_section *section = info.more_stab_sections[next_section++];
        seek_or_fail(file, section->filepos);
        left = section->size;
      }
      asked = static_cast<size_t>(std::min<uint64_t>(left, buffer_size));
    }
    const quv_size_type got = asked == 0 ? 0 : quv_bread(buffer.data(), asked, handle);
    if (got == 0) {
      if (quv_get_error() != quv_error_file_truncated && asked != 0) perror_with_name(file->name);
      error(_("Premature end of file reading symbol table"));
    }
    info.entries.insert(info.entries.end(), buffer.begin(), buffer.begin() + got);
    if (sectioned) left -= got;
  }
  info.entries.resize(wanted);
}

/// Reads `size` bytes of strings at `position`, with a NUL after them.
void read_strings(objfile *file, stabs_file_info &info, int64_t position, uint64_t size) {
  info.strings.assign(size, 0);
  seek_or_fail(file, position);
  if (size != 0 && quv_bread(info.strings.data(), size, file->oquv) != size) {
    perror_with_name(file->name);
  }
  info.strings.push_back(0);
  file->stat_strtab_size += static_cast<int>(size);
}

/// Resets what the reading of one table of stabs keeps between files.
void reset_for_new_table(stabs_file_info &info) {
  stabsread_new_init();
  buildsym_new_init();
  info.headers.clear();
  info.header_index.clear();
  stabs.this_object_header_files = {-1};
}

/// The kind of stab entry that stands for a dynamic symbol of a section.
std::optional<int> dynamic_symbol_type(const quv_symbol &sym) {
  const quv_section *section = sym.section;
  int type;
  if (section->flags & SEC_CODE)
    type = N_TEXT;
  else if (section->flags & SEC_DATA)
    type = N_DATA;
  else if (section->flags & SEC_ALLOC)
    type = N_BSS;
  else
    return std::nullopt;
  if (sym.flags & QSF_GLOBAL) type |= N_EXT;
  return type;
}

/// The howto type of the jump-slot relocations of an architecture, or nothing.
std::optional<unsigned> jump_slot_type(quv_architecture arch) {
  if (arch == quv_arch_m68k) return 16;
  if (arch == quv_arch_sparc) return 22;
  return std::nullopt;
}

/// The minimal symbols of the dynamic symbols of an a.out file, and the trampolines of its jump
/// slots.
void read_dbx_dynamic_symtab(objfile *file) {
  quv *handle = file->oquv;
  const std::optional<quv_symbol_table> symbols = quv_canonicalize_dynamic_symtab(handle);
  if (!symbols) return;
  for (quv_symbol *sym : *symbols) {
    const std::optional<int> type = dynamic_symbol_type(*sym);
    if (!type) continue;
    const int index = sym->section->index;
    const CORE_ADDR offset = index < file->num_sections() ? file->section_offsets[index] : 0;
    record_stab_minimal_symbol(sym->name, sym->value + sym->section->vma + offset, *type, file);
  }
  const std::optional<unsigned> slot = jump_slot_type(quv_get_arch(handle));
  if (!slot) return;
  const std::optional<quv_reloc_list> relocations =
      quv_canonicalize_dynamic_reloc(handle, *symbols);
  if (!relocations) return;
  const CORE_ADDR data =
      file->sect_index_data >= 0 ? file->section_offsets[file->sect_index_data] : 0;
  for (const arelent *relocation : *relocations) {
    if (!relocation->howto || relocation->howto->type != *slot || !relocation->sym_ptr_ptr)
      continue;
    CORE_ADDR address = relocation->address + data;
    if (quv_get_arch(handle) == quv_arch_m68k) address -= 2;
    prim_record_minimal_symbol((*relocation->sym_ptr_ptr)->name, address, mst_solib_trampoline,
                               file);
  }
}

void dbx_new_init(objfile *) {
  stabsread_new_init();
  buildsym_new_init();
  stabs.this_object_header_files = {-1};
}

/// The string table of an a.out file: absent when the layout places none or nothing is there.
void read_aout_strings(objfile *file, stabs_file_info &info, int64_t position) {
  info.strings.assign(1, 0);
  if (position == 0) return;
  seek_or_fail(file, position);
  zox_byte head[8] = {};
  if (quv_bread(head, sizeof head, file->oquv) == 0) return;
  byte_reader in(byte_span(head),
                 quv_big_endian(file->oquv) ? byte_order::big : byte_order::little);
  const uint32_t size = in.u32();
  if (size < sizeof head || size > quv_get_size(file->oquv)) {
    error(_("ridiculous string table size (%d bytes)."), static_cast<int>(size));
  }
  read_strings(file, info, position, size);
}

void dbx_symfile_init(objfile *file) {
  quv *handle = file->oquv;
  auto info = std::make_unique<stabs_file_info>();
  info->text_sect = quv_get_section_by_name(handle, ".text");
  info->data_sect = quv_get_section_by_name(handle, ".data");
  info->bss_sect = quv_get_section_by_name(handle, ".bss");
  if (!info->text_sect) error(_("Can't find .text section in symbol file"));
  info->text_start = info->text_sect->vma;
  info->text_length = info->text_sect->size;

  const aout_symbol_layout *layout = aout_layout(handle);
  if (!layout) {
    error(_("Can't read symbols from %s: %s"), file->name.c_str(),
          _("the file has no a.out symbol table"));
  }
  info->entry_size = layout->entry_size;
  info->entry_count = layout->symbol_count;
  info->entries_offset = static_cast<int64_t>(handle->origin) + layout->symbol_position;
  read_aout_strings(file, *info,
                    layout->string_position == 0
                        ? 0
                        : static_cast<int64_t>(handle->origin) + layout->string_position);
  delete stab_info(file);
  file->sym_stab_info = info.release();
  // The string indexes of an a.out symbol table count from the start of its table, whatever
  // stab sections were read before.
  processing_acc_compilation = 0;
}

void dbx_symfile_finish(objfile *file) {
  delete stab_info(file);
  file->sym_stab_info = nullptr;
  stabs.this_object_header_files = {-1};
}

sym_fns aout_sym_fns = {
    .sym_flavour = quv_target_aout_flavour,
    .sym_new_init = dbx_new_init,
    .sym_init = dbx_symfile_init,
    .sym_read = dbx_symfile_read,
    .sym_finish = dbx_symfile_finish,
    .sym_offsets = default_symfile_offsets,
    .sym_segments = default_symfile_segments,
};

}  // namespace

const aout_symbol_layout *aout_layout(const quv *file) {
  return dynamic_cast<const aout_symbol_layout *>(file->tdata.get());
}

void dbx_symfile_read(objfile *file, int) {
  stabs_file_info &info = *stab_info(file);
  quv *handle = file->oquv;
  if (file->global_psymbols.list.empty() && file->static_psymbols.list.empty()) {
    // The count comes from the file: no more entries than it can hold.
    const uint64_t room = quv_get_size(handle) / std::max(info.entry_size, 1u);
    init_psymbol_list(file, static_cast<int>(std::min(info.entry_count, room)));
  }
  free_pending_blocks();
  minimal_symbol_reader reader;
  scope_exit discard_pendings([] { really_free_pendings(); });
  if (!info.entries_in_memory) read_entries_from_file(file, info);
  read_dbx_symtab(file, info);
  if ((handle->flags & DYNAMIC) && quv_get_arch(handle) != quv_arch_unknown) {
    read_dbx_dynamic_symtab(file);
  }
  install_minimal_symbols(file);
}

void elfstab_build_psymtabs(objfile *file, quv_section *stab_section, quv_section *stabstr) {
  auto *info = stab_info(file);
  if (!info) return;
  quv *handle = file->oquv;
  bool found_code = false;
  CORE_ADDR low = 0, high = 0;
  for (quv_section *section : quv_sections(handle)) {
    if (!(section->flags & SEC_CODE)) continue;
    if (!found_code || section->vma < low) low = section->vma;
    if (!found_code || section->vma + section->size > high) high = section->vma + section->size;
    found_code = true;
  }
  if (!found_code) error(_("Can't find any code sections in symbol file"));
  info->text_start = low;
  info->text_length = high - low;
  info->entry_size = stab_entry_size;
  info->entry_count = stab_section->size / stab_entry_size;
  info->entries_offset = stab_section->filepos;

  if (stabstr->size > quv_get_size(handle)) {
    error(_("ridiculous string table size: %d bytes"), static_cast<int>(stabstr->size));
  }
  info->strings.assign(stabstr->size, 0);
  if (!quv_get_section_contents(handle, stabstr, info->strings, 0)) {
    perror_with_name(file->name);
  }
  info->strings.push_back(0);
  file->stat_strtab_size += static_cast<int>(stabstr->size);
  if (!quv_file_holds(handle, stab_section->filepos, stab_section->size)) {
    error(_("ridiculous stab section size: %s bytes"), pulongest(stab_section->size));
  }
  info->entries.assign(stab_section->size, 0);
  bool relocated = false;
  if (stab_section->flags & SEC_RELOC) {
    relocated = symfile_relocate_debug_section(handle, stab_section, info->entries).has_value();
  }
  if (!relocated && !quv_get_section_contents(handle, stab_section, info->entries, 0)) {
    perror_with_name(file->name);
  }
  info->entries_in_memory = true;
  reset_for_new_table(*info);
  processing_acc_compilation = 1;
  dbx_symfile_read(file, 0);
}

void coffstab_build_psymtabs(objfile *file, CORE_ADDR text_address, uint64_t text_size,
                             std::span<quv_section *const> stab_sections, int64_t stabstr_offset,
                             uint64_t stabstr_size) {
  if (stab_sections.empty()) return;
  stabs_file_info &info = obtain_stab_info(file);
  info.text_start = text_address;
  info.text_length = text_size;
  info.entry_size = stab_entry_size;
  if (stabstr_size > quv_get_size(file->oquv)) {
    error(_("ridiculous string table size: %d bytes"), static_cast<int>(stabstr_size));
  }
  read_strings(file, info, stabstr_offset, stabstr_size);
  reset_for_new_table(info);
  processing_acc_compilation = 1;

  uint64_t total = 0;
  for (const quv_section *section : stab_sections) total += section->size;
  info.entry_count = total / stab_entry_size;
  info.entries_offset = stab_sections.front()->filepos;
  info.first_part_size = stab_sections.front()->size;
  info.more_stab_sections.assign(stab_sections.begin() + 1, stab_sections.end());
  info.entries_in_memory = false;
  dbx_symfile_read(file, 0);
}

void _initialize_dbxread() { add_symtab_fns(&aout_sym_fns); }
