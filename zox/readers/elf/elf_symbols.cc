// Reading ELF symbol files.

#include "zox/readers/elf/elf_symbols.h"

#include <unistd.h>

#include <algorithm>

#include "formats/elf.h"
#include "formats/mips_elf.h"
#include "pallum/files.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "quv/core/symbol.h"
#include "quv/core/target.h"
#include "quv/elf/backend.h"
#include "quv/elf/object.h"
#include "quv/elf/symbols.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/cli/registration.h"
#include "zox/frame/dwarf2_frame.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/sections.h"
#include "zox/readers/ecoff/mdebug_read.h"
#include "zox/readers/stabs/stab_reading.h"
#include "zox/readers/stabs/stabs_file_info.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/section_addresses.h"
#include "zox/symtab/symfile.h"

namespace {

// Which pass is running. It decides how sizes are found, which dynamic symbols count and how
// absolute symbols are classed.
enum class elf_table { regular, dynamic, synthetic };

/// What one pass over a symbol table carries from symbol to symbol.
struct symtab_reading {
  objfile *file;
  elf_table kind;
  // Set for the synthetic pass, whose names don't outlive their table.
  bool copy_names;
  // The file has no regular symbols, so the dynamic table stands in for them.
  bool stripped;
  // Obstack copy of the latest file symbol's name, shared by the minimal symbols that follow it.
  const char *filename = "";
  const quv_symbol *file_symbol = nullptr;
  // Stab marker addresses gathered since the latest file symbol, moved to the section list at the
  // next one or at the end of the pass.
  std::optional<stab_file_sections> pending_sections;
};

// The field is untyped, so the cast is also what lets delete run the right destructor.
stabs_file_info *stab_info(objfile *file) {
  return static_cast<stabs_file_info *>(file->sym_stab_info);
}

// A null section, or an index outside the file's offset table, counts as not moved.
CORE_ADDR section_offset(const objfile *file, const quv_section *section) {
  int index = section ? section->index : -1;
  if (index < 0 || index >= file->num_sections()) return 0;
  return file->section_offsets[index];
}

// Code addresses go through the architecture first, so that they are recorded in the form it uses
// for functions. The section must not be null, as its index is read here.
minimal_symbol *record_minimal_symbol(std::string_view name, bool copy, CORE_ADDR address,
                                      minimal_symbol_type type, quv_section *section,
                                      objfile *file) {
  if (type == mst_text || type == mst_file_text) {
    address = zoxarch_smash_text_address(get_objfile_arch(file), address);
  }
  return prim_record_minimal_symbol_full(name, copy, address, type, section->index, section, file);
}

void push_pending_sections(symtab_reading &reading) {
  if (!reading.pending_sections) return;
  stab_info(reading.file)->section_list.push_back(std::move(*reading.pending_sections));
  // An optional that was moved from still holds a value, so without the reset the next file's
  // markers would go into the emptied record.
  reading.pending_sections.reset();
}

/// The section index that one of the three stabs-in-ELF marker names stands for, or -1.
int stab_marker_index(std::string_view name, const objfile *file) {
  // A negative .bss index is passed on, and the caller then treats the symbol as an ordinary one;
  // for the other two names it is an internal error.
  if (name == "Bbss.bss") return file->sect_index_bss;
  if (name == "Ddata.data") {
    if (file->sect_index_data < 0)
      internal_error(__FILE__, __LINE__, "sect_index_data not initialized");
    return file->sect_index_data;
  }
  if (name == "Drodata.rodata") {
    if (file->sect_index_rodata < 0) {
      internal_error(__FILE__, __LINE__, "sect_index_rodata not initialized");
    }
    return file->sect_index_rodata;
  }
  return -1;
}

// Stores the run-time address of one marker's section, for elfstab_offset_sections to give to the
// matching partial symtab.
void record_stab_marker(symtab_reading &reading, const quv_symbol *sym, int index,
                        CORE_ADDR offset) {
  objfile *file = reading.file;
  if (!reading.pending_sections) {
    stab_file_sections sections;
    // The index passed in is one of these three, so it fits. With .rodata 15, .data 22 and .bss 24
    // the table gets 25 slots.
    sections.highest_index =
        std::max({file->sect_index_bss, file->sect_index_data, file->sect_index_rodata});
    sections.addresses.assign(sections.highest_index + 1, 0);
    if (reading.file_symbol) {
      sections.filename = reading.file_symbol->name;
    } else {
      complaint(&symfile_complaints,
                _("elf/stab section information %s without a preceding file symbol"), sym->name);
    }
    reading.pending_sections = std::move(sections);
  }
  stab_file_sections &sections = *reading.pending_sections;
  // Zero doubles as "not set yet". After the complaint the later marker replaces the earlier one.
  if (sections.addresses[index] != 0) {
    complaint(&symfile_complaints, _("duplicated elf/stab section information for %s"),
              sections.filename ? sections.filename : "");
  }
  // Symbol values are relative to their section: value 0x20 in a section at 0x4000 that is moved
  // by 0x1000 gives 0x5020.
  CORE_ADDR address = sym->value + sym->section->vma;
  if (!quv_is_abs_section(sym->section)) address += offset;
  sections.addresses[index] = address;
}

/// The size of the ELF symbol a symbol is, or is made from; nothing when unknown.
std::optional<ULONGEST> elf_symbol_size(const quv_symbol *sym, elf_table kind) {
  // A synthetic symbol has no ELF entry itself, so the size comes from the symbol it was made
  // from, if one is linked.
  if (kind == elf_table::synthetic) {
    auto *origin = static_cast<const quv_symbol *>(sym->udata.p);
    if (!origin) return std::nullopt;
    sym = origin;
  }
  const elf_symbol_type *elf = elf_symbol_from(sym);
  if (!elf) return std::nullopt;
  return elf->elf_sym.st_size;
}

// Adds what the recording call doesn't take. An unknown size leaves the field untouched.
void finish_minimal_symbol(symtab_reading &reading, const quv_symbol *sym, minimal_symbol *msym) {
  if (auto size = elf_symbol_size(sym, reading.kind)) msym->size = *size;
  msym->filename = reading.filename;
  zoxarch_elf_make_msymbol_special(get_objfile_arch(reading.file), sym, msym);
}

/// A reference from the dynamic table to a function of a shared library: a trampoline in the
/// section that holds its stub.
void record_trampoline(symtab_reading &reading, quv_symbol *sym) {
  // A value of zero gives no stub address to record.
  if (sym->value == 0) return;
  quv *handle = reading.file->oquv;
  for (quv_section *section : quv_sections(handle)) {
    if (!(section->flags & SEC_ALLOC)) continue;
    // The value is compared as a full address, and the end is exclusive: a section at 0x400 of
    // size 0x100 holds 0x400 to 0x4ff. If no section matches, nothing is recorded.
    if (sym->value < section->vma || sym->value >= section->vma + section->size) continue;
    CORE_ADDR address = sym->value + section_offset(reading.file, section);
    minimal_symbol *msym = record_minimal_symbol(sym->name, reading.copy_names, address,
                                                 mst_solib_trampoline, section, reading.file);
    if (msym) msym->filename = reading.filename;
    return;
  }
}

/// The kind of an absolute symbol; nothing when it is skipped.
std::optional<minimal_symbol_type> absolute_symbol_type(symtab_reading &reading,
                                                        const quv_symbol *sym, CORE_ADDR &address,
                                                        CORE_ADDR offset) {
  if (reading.kind == elf_table::synthetic) return mst_abs;
  const elf_symbol_type *elf = elf_symbol_from(sym);
  // A symbol without an ELF entry gets index 0, which matches none of the MIPS cases and ends as
  // mst_abs.
  uint32_t shndx = elf ? elf->elf_sym.st_shndx : 0;
  minimal_symbol_type type;
  if (shndx == SHN_MIPS_TEXT) {
    type = mst_text;
  } else if (shndx == SHN_MIPS_DATA) {
    type = mst_data;
  } else if (shndx == SHN_MIPS_ACOMMON) {
    type = mst_bss;
  } else {
    return mst_abs;
  }
  if (sym->name[0] == '.') return std::nullopt;
  address += offset;
  return type;
}

std::optional<minimal_symbol_type> section_symbol_type(symtab_reading &reading,
                                                       const quv_symbol *sym, CORE_ADDR offset) {
  const quv_section *section = sym->section;
  // Weak symbols are classed with the global ones.
  bool global = sym->flags & (QSF_GLOBAL | QSF_WEAK);
  std::string_view name = sym->name;
  if (section->flags & SEC_CODE) {
    if (global) return mst_text;
    // Local labels in code would otherwise appear as functions and split the real ones.
    if (name.starts_with(".L") || name.starts_with("$L")) return std::nullopt;
    return mst_file_text;
  }
  // Sections that take no memory, such as debug information, have no addresses to look up.
  if (!(section->flags & SEC_ALLOC)) return std::nullopt;
  // Allocated but not loaded means there are no contents in the file, which is how bss is told
  // from data.
  bool loaded = section->flags & SEC_LOAD;
  if (global) return loaded ? mst_data : mst_bss;
  // Only local symbols outside code get this far. A marker is stored in the reading state and
  // makes no minimal symbol.
  int index = stab_marker_index(name, reading.file);
  if (index >= 0) {
    record_stab_marker(reading, sym, index, offset);
    return std::nullopt;
  }
  return loaded ? mst_file_data : mst_file_bss;
}

// Sorts one symbol, and the order of tests matters: special symbols go to the architecture first,
// and trampolines are taken before the remaining dynamic symbols are dropped.
void read_symbol(symtab_reading &reading, quv_symbol *sym) {
  objfile *file = reading.file;
  if (!sym->name || !*sym->name) return;
  if (quv_is_target_special_symbol(file->oquv, sym)) {
    zoxarch *arch = get_objfile_arch(file);
    if (zoxarch_record_special_symbol_p(arch)) zoxarch_record_special_symbol(arch, file, sym);
    return;
  }
  if (sym->section && sym->section->index < 0) {
    internal_error(__FILE__, __LINE__, "Section index is uninitialized");
  }
  if (reading.kind == elf_table::dynamic && quv_is_und_section(sym->section) &&
      (sym->flags & QSF_FUNCTION)) {
    return record_trampoline(reading, sym);
  }
  // With a regular table present, these were already read in the first pass.
  if (reading.kind == elf_table::dynamic && !reading.stripped) return;
  if (sym->flags & QSF_FILE) {
    // Must come before the new file's markers are seen, or they would be added to the previous
    // file's record.
    push_pending_sections(reading);
    reading.file_symbol = sym;
    // Minimal symbols keep this pointer, so the name is copied to memory that lives as long as the
    // file.
    reading.filename = obsavestring(sym->name, file->objfile_obstack);
    return;
  }
  if (sym->flags & QSF_SECTION_SYM) return;
  if (!(sym->flags & (QSF_LOCAL | QSF_GLOBAL | QSF_WEAK))) return;

  CORE_ADDR offset = section_offset(file, sym->section);
  CORE_ADDR address = sym->value + sym->section->vma;
  std::optional<minimal_symbol_type> type;
  if (quv_is_abs_section(sym->section)) {
    type = absolute_symbol_type(reading, sym, address, offset);
  } else {
    // A thread-local symbol has a different address in each thread, so the load offset means
    // nothing for it.
    if (!(sym->section->flags & SEC_THREAD_LOCAL)) address += offset;
    type = section_symbol_type(reading, sym, offset);
  }
  if (!type) return;

  std::string_view name = sym->name;
  minimal_symbol *msym =
      record_minimal_symbol(name, reading.copy_names, address, *type, sym->section, file);
  if (!msym) return;
  finish_minimal_symbol(reading, sym, msym);

  // A synthetic "puts@plt" is recorded a second time as the trampoline "puts", at the same
  // address. The length test keeps a bare "@plt" from giving an empty name.
  if (reading.kind == elf_table::synthetic && *type == mst_text && name.size() > 4 &&
      name.ends_with("@plt")) {
    minimal_symbol *trampoline = record_minimal_symbol(
        name.substr(0, name.size() - 4), true, address, mst_solib_trampoline, sym->section, file);
    if (trampoline) {
      trampoline->size = msym->size;
      trampoline->filename = msym->filename;
      zoxarch_elf_make_msymbol_special(get_objfile_arch(file), sym, trampoline);
    }
  }
}

void elf_symtab_read(objfile *file, elf_table kind, std::span<quv_symbol *const> symbols,
                     bool copy_names) {
  symtab_reading reading{
      .file = file, .kind = kind, .copy_names = copy_names, .stripped = file->oquv->symcount == 0};
  for (quv_symbol *sym : symbols) read_symbol(reading, sym);
  // No file symbol follows the last file, so its markers are handed over here.
  push_pending_sections(reading);
}

[[noreturn]] void cannot_read_symbols(quv *handle) {
  error(_("Can't read symbols from %s: %s"), handle->filename, quv_errmsg(quv_get_error()));
}

// Three passes in a fixed order: regular, dynamic, then synthetic, which is built from the other
// two. Failure to read the regular table is an error, while a missing dynamic one leaves an empty
// table.
void read_minimal_symbols(objfile *file) {
  quv *handle = file->oquv;
  minimal_symbol_reader collection;
  // The minimal symbols keep nothing of the library's records of the symbols (their names lie in
  // the file's string table), so the records, a large part of a big program's symbols, go when
  // they have been read rather than with the file.
  objalloc regular_records;
  std::optional<quv_symbol_table> regular = quv_elf_canonicalize_symtab_in(handle, regular_records);
  if (!regular) cannot_read_symbols(handle);
  elf_symtab_read(file, elf_table::regular, *regular, false);

  quv_symbol_table dynamic;
  if (auto table = quv_canonicalize_dynamic_symtab(handle)) {
    dynamic = *table;
    elf_symtab_read(file, elf_table::dynamic, dynamic, false);
  }

  // The synthetic symbols can point back at the symbols they came from, so both earlier tables
  // must still exist during this pass. Their own names go when this block ends, hence the copying.
  if (auto synthetic = quv_get_synthetic_symtab(handle, *regular, dynamic)) {
    std::vector<quv_symbol *> pointers;
    pointers.reserve(synthetic->size());
    for (quv_symbol &sym : *synthetic) pointers.push_back(&sym);
    elf_symtab_read(file, elf_table::synthetic, pointers, true);
  }
  // Runs once, after the passes, so the symbols of the three tables are installed together.
  install_minimal_symbols(file);
}

// Tries the build-id first. If that leads back to this very file, it warns and goes on to the
// debug link instead of loading the file as its own debug file.
std::optional<std::string> find_separate_debug_file(objfile *file) {
  if (auto build_id = build_id_quv_get(file->oquv)) {
    if (auto path = build_id_to_debug_filename(*build_id)) {
      if (*path != file->name) return path;
      warning(_("\"%s\": separate debug info file has no debug info"), path->c_str());
    }
  }
  return find_separate_debug_file_by_debuglink(file);
}

void elf_new_init(objfile *) { buildsym_new_init(); }

void elf_symfile_init(objfile *file) { file->flags |= OBJF_REORDERED; }

// Minimal symbols come first because that pass also collects the stab section addresses the stabs
// reader looks up. Debug formats follow, and a separate debug file is tried only if none of them
// gave partial symbols.
void elf_symfile_read(objfile *file, symfile_add_flags add_flags) {
  // Every address and symbol kind below is the architecture's to judge.
  if (!get_objfile_arch(file)) {
    error(_("Can't read symbols from %s: %s"), file->name.c_str(),
          _("the architecture of the file is not known"));
  }
  auto *info = new stabs_file_info;
  // Frees what an earlier read of the same file left behind.
  delete stab_info(file);
  file->sym_stab_info = info;
  // Empties the list even when a reader below throws. Its records point at names of symbols and
  // are needed only while partial symtabs are built.
  struct section_list_release {
    stabs_file_info *info;
    ~section_list_release() { info->section_list.clear(); }
  } release{info};

  read_minimal_symbols(file);
  quv_section *stab = nullptr, *mdebug = nullptr;
  for (quv_section *section : quv_sections(file->oquv)) {
    if (std::string_view(section->name) == ".stab") stab = section;
    if (std::string_view(section->name) == ".mdebug") mdebug = section;
  }
  if (mdebug) {
    if (const ecoff_debug_swap *swap = elf_backend(file->oquv).ecoff_debug_swap)
      elfmdebug_build_psymtabs(file, *swap, mdebug);
  }
  if (stab) {
    // The stab section holds offsets into its string section, so it is read only when both exist.
    if (quv_section *stabstr = quv_get_section_by_name(file->oquv, ".stabstr")) {
      elfstab_build_psymtabs(file, stab, stabstr);
    }
  }
  if (dwarf2_has_info(file)) dwarf2_build_psymtabs(file, add_flags & SYMFILE_MAIN_PROGRAM);
  // Frame information is built whether or not there is DWARF symbol information.
  dwarf2_build_frame_info(file);
  info->section_list.clear();

  if (objfile_has_partial_symbols(file)) return;
  if (auto path = find_separate_debug_file(file)) {
    quv *debug = symfile_quv_open(*path);
    symbol_file_add_separate(debug, add_flags, file);
  }
}

void elf_symfile_finish(objfile *file) {
  // The pointer is cleared after the delete, so a later finish or read finds null, which delete
  // accepts.
  delete stab_info(file);
  file->sym_stab_info = nullptr;
  dwarf2_free_objfile(file);
}

// Collects the PT_LOAD segments and maps each section to one of them. The result is null when the
// file has no ELF data or no such segment.
std::unique_ptr<symfile_segment_data> elf_symfile_segments(quv *handle) {
  if (!elf_has_tdata(handle)) return nullptr;
  auto data = std::make_unique<symfile_segment_data>();
  for (const auto &header : elf_tdata(handle)->phdr) {
    if (header.p_type != PT_LOAD) continue;
    data->segment_bases.push_back(header.p_vaddr);
    data->segment_sizes.push_back(header.p_memsz);
  }
  if (data->segment_bases.empty()) return nullptr;
  for (quv_section *section : quv_sections(handle)) {
    // Segments are numbered from 1, and 0 means none. With a first segment at 0x1000 of size
    // 0x500, a section at 0x1200 gets 1.
    int segment = 0;
    if (section->flags & SEC_ALLOC) {
      for (int i = 0; i < data->num_segments(); ++i) {
        CORE_ADDR base = data->segment_bases[i], size = data->segment_sizes[i];
        if (size != 0 && base <= section->vma && section->vma < base + size) {
          segment = i + 1;
          break;
        }
      }
      // Empty sections and those without file contents may lie outside without a warning.
      if (segment == 0 && section->size != 0 && (section->flags & SEC_LOAD)) {
        warning(_("Loadable segment \"%s\" outside of ELF segments"), section->name);
      }
    }
    // Pushed for sections without a segment too, so that positions in this list match the order of
    // the file's sections.
    data->segment_info.push_back(segment);
  }
  return data;
}

sym_fns elf_sym_fns = {
    .sym_flavour = quv_target_elf_flavour,
    .sym_new_init = elf_new_init,
    .sym_init = elf_symfile_init,
    .sym_read = elf_symfile_read,
    .sym_finish = elf_symfile_finish,
    .sym_offsets = default_symfile_offsets,
    .sym_segments = elf_symfile_segments,
};

}  // namespace

std::optional<std::vector<zox_byte>> build_id_quv_get(quv *file) {
  // The format check comes first, as the ELF data is there to read only once the file is
  // recognised as an object.
  if (!quv_check_format(file, quv_object) || !quv_is_elf(file) || !elf_has_tdata(file)) {
    return std::nullopt;
  }
  const std::vector<quv_byte> &note = elf_tdata(file)->build_id;
  if (note.empty()) return std::nullopt;
  // A copy, so the caller can close the file and still compare the bytes.
  return std::vector<zox_byte>(note.begin(), note.end());
}

// The first byte names a subdirectory and the rest the file: bytes ab cd ef under /usr/lib/debug
// give /usr/lib/debug/.build-id/ab/cdef.debug.
std::string build_id_path(std::string_view directory, const std::vector<zox_byte> &build_id) {
  static const char digits[] = "0123456789abcdef";
  std::string path(directory);
  path += "/.build-id/";
  for (size_t i = 0; i < build_id.size(); ++i) {
    if (i == 1) path += '/';
    path += digits[build_id[i] >> 4];
    path += digits[build_id[i] & 0xf];
  }
  path += ".debug";
  return path;
}

// Walks the colon-separated directory list and returns the first file whose own build-id equals
// the wanted one. A file with another id or none is warned about and passed over.
std::optional<std::string> build_id_to_debug_filename(const std::vector<zox_byte> &build_id) {
  std::string_view directories = debug_file_directory;
  for (;;) {
    while (directories.starts_with(':')) directories.remove_prefix(1);
    // Without a further colon, find gives npos and the minimum turns it into the length of the
    // rest.
    size_t end = std::min(directories.find(':'), directories.size());
    std::string path = build_id_path(directories.substr(0, end), build_id);
    if (access(path.c_str(), F_OK) == 0) {
      // Links are resolved, so the caller can compare the result with the name of the file it
      // started from.
      std::string canonical = lrealpath(path);
      if (quv *candidate = quv_open_maybe_remote(canonical)) {
        auto found = build_id_quv_get(candidate);
        bool matches = found && *found == build_id;
        if (!found) {
          warning(_("File \"%s\" has no build-id, file skipped"), canonical.c_str());
        } else if (!matches) {
          warning(_("File \"%s\" has a different build-id, file skipped"), canonical.c_str());
        }
        if (!quv_close(candidate)) {
          warning(_("cannot close \"%s\": %s"), canonical.c_str(), quv_errmsg(quv_get_error()));
        }
        if (matches) return canonical;
      }
    }
    if (end >= directories.size()) return std::nullopt;
    // For "/a:/b" this leaves ":/b", and the loop head strips the colon before trying "/b".
    directories.remove_prefix(end);
  }
}

// Gives a partial symtab its section offsets from the markers of the source file with the same
// name. It works only during elf_symfile_read, which empties the list afterwards.
void elfstab_offset_sections(objfile *file, partial_symtab *pst) {
  stabs_file_info *info = stab_info(file);
  if (!info) return;
  std::string_view name = pst->filename;
  // Records are matched by base name, so "src/foo.c" looks for "foo.c".
  if (size_t slash = name.rfind('/'); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  stab_file_sections *chosen = nullptr, *used = nullptr;
  for (stab_file_sections &sections : info->section_list) {
    if (!sections.filename || name != sections.filename) continue;
    // An unused record is preferred: two source files both named foo.c get the first and second
    // record in the order they ask.
    if (sections.use_count == 0) {
      chosen = &sections;
      break;
    }
    used = &sections;
  }
  // More symtabs than records of this name: the last match is used again, with a complaint.
  if (!chosen && used) {
    complaint(&symfile_complaints, _("elf/stab section information questionable for %s"),
              std::string(name).c_str());
    chosen = used;
  }
  if (!chosen) {
    // An empty list means the file has no markers at all, which is no cause for complaint. The
    // symtab keeps the offsets it had.
    if (!info->section_list.empty()) {
      complaint(&symfile_complaints, _("elf/stab section information missing for %s"),
                std::string(name).c_str());
    }
    return;
  }
  ++chosen->use_count;
  // Allocated with the file, because the symtab keeps the pointer after the section list is gone.
  auto *offsets = static_cast<CORE_ADDR *>(
      file->objfile_obstack.allocate(sizeof(CORE_ADDR) * file->num_sections()));
  for (int i = 0; i < file->num_sections(); ++i) {
    // The record reaches only to the highest marker section; later sections get 0.
    offsets[i] = i <= chosen->highest_index ? chosen->addresses[i] : 0;
  }
  pst->section_offsets = offsets;
}

void _initialize_elfread() { add_symtab_fns(&elf_sym_fns); }
