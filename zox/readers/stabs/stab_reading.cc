// The stabs scan and the expansion of a unit.

#include "zox/readers/stabs/stab_reading.h"
#include "zox/readers/stabs/global_fixups.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "formats/stab_entry.h"
#include "quv/core/io.h"
#include "quv/core/queries.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/base/options.h"
#include "zox/lang/cp_abi.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/readers/complaints.h"
#include "zox/readers/elf/elf_symbols.h"
#include "zox/readers/stabs/stabs_file_info.h"
#include "zox/readers/stabs/stabs_state.h"
#include "zox/symtab/block.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symfile.h"
#include "zox/target/target.h"

// Reads stabs entries in two stages: a quick scan that splits a symbol table into units and
// records names and address ranges, and a later expansion that builds the full symbols of one unit
// on demand. The scan walks the entries once, opening a unit at an N_SO and leaving in its private
// data the entry range and string base that the expansion needs to return to it. The expansion
// first reads the units it depends on, then feeds each debugging entry of its range to
// process_one_symbol, which drives the shared symbol-table builder. Much of the state is global
// (the pending symbol lists, the context stack, `stabs`, current_objfile), so units are expanded
// one after another and the set-up and release around each have to stay paired. A reader of
// another format can feed its own entries through stabs_unit_reader, which uses the same
// expansion.
stabs_file_info::~stabs_file_info() = default;

// Nonzero while the entries come from stab sections, where a header entry precedes each unit's
// strings; zero for an a.out symbol table, whose string indexes all count from the start of one
// table.
int processing_acc_compilation = 0;

namespace {

/// What a unit's expansion needs of the scan.
struct stabs_psymtab_info {
  // An index into all the entries of the file, not a byte offset. It names the first N_SO of the
  // run that opened the unit, so the expansion meets the directory entry as well as the file name.
  uint64_t first_entry = 0;  ///< Index of the unit's first entry.
  uint64_t entry_count = 0;
  uint64_t string_offset = 0;  ///< Of the unit's strings in the table.
};

/// The text of an entry that has none.  A reader that backs up over the end of a text, looking
/// for a continuation mark, finds a NUL before it as it does before every other text, and not
/// the byte before the string table.
constexpr char no_text[2] = {};
constexpr const char *empty_text = no_text + 1;

/// The entries of the file being read, one at a time.
struct stab_walk {
  objfile *file;
  stabs_file_info &info;
  // Whether 32-bit entry values widen to addresses as signed numbers.
  bool sign_extend;
  // Added to an entry's string index to place its text in the string table. The scan moves it at
  // unit headers; the expansion sets it once, from the unit's private data.
  uint64_t string_base = 0;
  // Where the strings of the next unit header will start, which is the sum of the string sizes of
  // the headers met so far.
  uint64_t next_string_base = 0;
  // The current entry. The expansion's continuation callback advances it too, so a loop over it
  // must not keep its own copy.
  uint64_t index = 0;

  // Rounds down, so a partial entry at the end of the buffer is not counted.
  uint64_t count() const { return info.entries.size() / info.entry_size; }

  stab_entry entry(uint64_t at) const {
    byte_reader in(info.entries, quv_big_endian(file->oquv) ? byte_order::big : byte_order::little,
                   at * info.entry_size);
    return read_stab_entry(in);
  }

  CORE_ADDR value(const stab_entry &e) const {
    // With sign extension a value of 0x80000000 becomes 0xffffffff80000000 in a 64-bit address;
    // without it the value stays as it is.
    return sign_extend ? static_cast<CORE_ADDR>(static_cast<int32_t>(e.value)) : e.value;
  }

  const char *text(const stab_entry &e) const {
    uint64_t offset = string_base + e.string_index;
    // The comparison catches a sum that wrapped around, which could otherwise land on an unrelated
    // string inside the table.
    const char *found = offset >= string_base ? string_at(info.strings, offset) : nullptr;
    if (!found) {
      complaint(&symfile_complaints, _("bad string table offset in symbol %d"), stabs.symnum);
      return "<bad string table offset>";
    }
    // An empty string is swapped for empty_text, so that the byte before the returned pointer is a
    // NUL whatever stands before it in the table.
    return *found ? found : empty_text;
  }
};

CORE_ADDR section_offset(const objfile *file, int index, const char *message) {
  // An index below zero means that the file has no such section; it must stop here, before it is
  // used as a subscript.
  if (index < 0) internal_error(__FILE__, __LINE__, "%s", message);
  return file->section_offsets[index];
}

int section_offset_index(int index, const char *message) {
  if (index < 0) internal_error(__FILE__, __LINE__, "%s", message);
  return index;
}

CORE_ADDR text_offset(const objfile *file) {
  return section_offset(file, file->sect_index_text, "sect_index_text not initialized");
}

/// The data section that 'S' and 'G' stabs are relative to.
CORE_ADDR data_offset(const objfile *file) {
  // Falls back from .data to .bss and then to .rodata, since a file may lack any of them; only a
  // file with none of the three reaches the internal error.
  int index = file->sect_index_data >= 0  ? file->sect_index_data
              : file->sect_index_bss >= 0 ? file->sect_index_bss
                                          : file->sect_index_rodata;
  return section_offset(file, index, "sect_index_rodata not initialized");
}

void dbx_psymtab_to_symtab(partial_symtab *pst);

/// One unit being scanned.
struct open_unit {
  partial_symtab *pst = nullptr;
  // The same object as pst->read_symtab_private, kept here with its real type so that end_psymtab
  // can fill in the entry count.
  stabs_psymtab_info *private_info = nullptr;
  std::vector<std::string> includes;  ///< In the order first seen.
  // The names in `includes`, for a quick test of whether a header was seen already; the vector
  // keeps the order.
  std::unordered_set<std::string> included;
  // Units whose headers this one left out through N_EXCL, each listed once.
  std::vector<partial_symtab *> dependencies;
  bool has_line_numbers = false;
  // Already has the text offset added, as the size in a function's end entry is added straight to
  // it.
  CORE_ADDR last_function_start = 0;
};

// Closes the open unit at `end_index`, which is one past its last entry, and leaves `unit` empty
// for the next. The caller chooses `high` and must have made it no lower than the texthigh found
// so far, because it is stored without a comparison.
void end_psymtab(open_unit &unit, objfile *file, uint64_t end_index, CORE_ADDR high) {
  partial_symtab *pst = unit.pst;
  unit.private_info->entry_count = end_index - unit.private_info->first_entry;
  pst->texthigh = high;
  // The unit's symbols are the tail of the shared lists, from the offsets noted at its start. This
  // holds because one unit is open at a time: with an offset of 40 and 55 symbols now in the list,
  // the unit has 15.
  pst->n_global_syms = file->global_psymbols.next() - pst->globals_offset;
  pst->n_static_syms = file->static_psymbols.next() - pst->statics_offset;
  if (!unit.dependencies.empty()) {
    auto **copy = static_cast<partial_symtab **>(
        file->objfile_obstack.allocate(sizeof(partial_symtab *) * unit.dependencies.size()));
    std::copy(unit.dependencies.begin(), unit.dependencies.end(), copy);
    pst->dependencies = copy;
    pst->number_of_dependencies = static_cast<int>(unit.dependencies.size());
  }
  for (const std::string &name : unit.includes) {
    // Every header gets a partial table of its own whose one dependency is the unit. It is given
    // no entry range, so expanding it amounts to expanding the unit.
    partial_symtab *include = allocate_psymtab(obsavestring(name, file->objfile_obstack), file);
    include->section_offsets = pst->section_offsets;
    include->dependencies =
        static_cast<partial_symtab **>(file->objfile_obstack.allocate(sizeof(partial_symtab *)));
    include->dependencies[0] = pst;
    include->number_of_dependencies = 1;
    include->read_symtab = pst->read_symtab;
  }
  sort_pst_symbols(pst);
  // A unit with nothing to show is dropped. An N_BINCL always leaves a name in `includes`, so a
  // unit that the scan's N_BINCL map points to is not dropped here, and later N_EXCL entries can
  // still depend on it.
  if (unit.includes.empty() && unit.dependencies.empty() && pst->n_global_syms == 0 &&
      pst->n_static_syms == 0 && !unit.has_line_numbers) {
    discard_psymtab(pst);
  }
  unit = {};
}

void add_psymbol(std::string_view name, domain_enum domain, address_class aclass, bool global,
                 CORE_ADDR address, enum language lang, objfile *file) {
  add_psymbol_to_list(name, true, domain, aclass,
                      global ? file->global_psymbols : file->static_psymbols, 0, address, lang,
                      file);
}

/// The enumerators of an 'e' type that follows a 'T' or 't' descriptor.
void add_enumerators(const char *after_descriptor, enum language lang, objfile *file) {
  // For "color:T7=eRED:0,GREEN:1,;" the text here is "7=eRED:0,GREEN:1,;". The loop skips the type
  // number and '=', the 'e' confirms an enumeration, and RED and GREEN are recorded. A type number
  // alone refers to a type defined elsewhere and has no 'e', so it adds nothing.
  const char *p = after_descriptor;
  while ((*p >= '0' && *p <= '9') || *p == '(' || *p == ',' || *p == ')' || *p == '=') ++p;
  if (*p++ != 'e') return;
  // An 'e' may be followed by a negative type number that ends in a colon; it is passed over so
  // that it isn't taken for the first name.
  if (*p == '-') {
    while (*p && *p != ':') ++p;
    if (*p) ++p;
  }
  while (*p && *p != ';' && *p != ',') {
    const char *name = p;
    while (*p && *p != ':') ++p;
    // A name with no colon after it isn't a complete enumerator, so the walk stops without
    // recording it.
    if (!*p) return;
    // The value isn't kept: the partial symbol needs just the name to lead a lookup to this unit.
    add_psymbol(std::string_view(name, p - name), VAR_DOMAIN, LOC_CONST, false, 0, lang, file);
    while (*p && *p != ',') ++p;
    if (*p) ++p;
  }
}

// Turns one debugging entry into partial symbols, choosing the domain, class and list by the
// letter after the first colon of its text. It doesn't parse the type beyond enumerator names; the
// expansion does that.
void scan_debugging_symbol(const stab_entry &e, const char *text, CORE_ADDR value, open_unit &unit,
                           enum language lang, objfile *file) {
  // A nameless N_FUN ends a function and its value is a size, not an address. With the last
  // function at 0x1000 and a value of 0x40, the unit's texthigh rises to 0x1040; it is never
  // lowered.
  if (e.type == N_FUN && !*text) {
    if (unit.pst) {
      CORE_ADDR end = value + unit.last_function_start;
      if (unit.pst->texthigh == 0 || end > unit.pst->texthigh) unit.pst->texthigh = end;
    }
    return;
  }
  const char *colon = std::strchr(text, ':');
  if (!colon) return;
  std::string_view name(text, colon - text);
  if (lang == language_cplus) {
    // The canonical string is a temporary, so it is copied to the objfile's obstack before `name`
    // refers to it.
    if (std::optional<std::string> canonical = cp_canonicalize_string(name))
      name = obsavestring(*canonical, file->objfile_obstack);
  }
  char descriptor = colon[1];
  switch (descriptor) {
  case 'S':
    add_psymbol(name, VAR_DOMAIN, LOC_STATIC, false, value + data_offset(file), lang, file);
    break;
  case 'G':
    add_psymbol(name, VAR_DOMAIN, LOC_STATIC, true, value + data_offset(file), lang, file);
    break;
  case 'T':
    // An empty name or a single space marks a type without a tag. No tag is recorded for it, but
    // its enumerators still are, since they can be looked up by themselves.
    if (name.size() >= 2 || (name.size() == 1 && name[0] != ' ')) {
      add_psymbol(name, STRUCT_DOMAIN, LOC_TYPEDEF, false, value, lang, file);
      // "T" followed by "t" defines a tag and a typedef of the same name in one entry, so the name
      // goes into both domains.
      if (colon[2] == 't') add_psymbol(name, VAR_DOMAIN, LOC_TYPEDEF, false, value, lang, file);
    }
    add_enumerators(colon + 2, lang, file);
    break;
  case 't':
    if (!name.empty()) add_psymbol(name, VAR_DOMAIN, LOC_TYPEDEF, false, value, lang, file);
    add_enumerators(colon + 2, lang, file);
    break;
  case 'c': add_psymbol(name, VAR_DOMAIN, LOC_CONST, false, value, lang, file); break;
  case 'f':
  case 'F': {
    if (!unit.pst) {
      complaint(&symfile_complaints,
                _("function `%s' appears to be defined outside of all compilation units"),
                std::string(name).c_str());
      break;
    }
    CORE_ADDR address = value + text_offset(file);
    unit.last_function_start = address;
    // Functions can come in any order, so textlow drops to the lowest one seen. An address equal
    // to the text offset, which is a raw value of 0, is left out of this.
    if (address < unit.pst->textlow && address != text_offset(file)) unit.pst->textlow = address;
    add_psymbol(name, VAR_DOMAIN, LOC_BLOCK, descriptor == 'F', address, lang, file);
    break;
  }
  // These descriptors stand for things that the partial table doesn't list, among them locals that
  // begin directly with a type number. They are named so that the default complains about unknown
  // letters alone.
  case 'V':
  case '(':
  case '0':
  case '1':
  case '2':
  case '3':
  case '4':
  case '5':
  case '6':
  case '7':
  case '8':
  case '9':
  case '-':
  case '#':
  case ':': break;
  default: complaint(&symfile_complaints, _("unknown symbol descriptor `%c'"), descriptor); break;
  }
}

/// What the scan keeps of the linker-level symbols between entries.
struct linker_scan {
  // All ones means that no text symbol has been seen; as the largest address it also gives way to
  // the first one in std::min.
  CORE_ADDR lowest_text_address = static_cast<CORE_ADDR>(-1);
  // Set by the first object file marker. That marker doesn't end a unit; a later one may.
  bool past_first_source_file = false;
};

CORE_ADDR bss_offset(const objfile *file) {
  return section_offset(file, file->sect_index_bss, "Section index is uninitialized");
}

/// Records a minimal symbol of a linker-level entry, of the kind and section its type gives.
minimal_symbol_type record_entry_minimal_symbol(std::string_view name, CORE_ADDR address, int type,
                                                objfile *file, const stabs_file_info *info) {
  minimal_symbol_type kind = mst_unknown;
  int section = -1;
  quv_section *quv_section = nullptr;
  auto in_text = [&](minimal_symbol_type text_kind) {
    kind = text_kind;
    // The index is checked but not applied: `address` already includes the section's offset.
    section = section_offset_index(file->sect_index_text, "sect_index_text not initialized");
    // Without reader information the symbol is still recorded, just with no section attached.
    quv_section = info ? info->text_sect : nullptr;
  };
  auto in_data = [&](minimal_symbol_type data_kind) {
    kind = data_kind;
    section = section_offset_index(file->sect_index_data, "sect_index_data not initialized");
    quv_section = info ? info->data_sect : nullptr;
  };
  auto in_bss = [&](minimal_symbol_type bss_kind) {
    kind = bss_kind;
    section = file->sect_index_bss;
    quv_section = info ? info->bss_sect : nullptr;
  };
  switch (type) {
  case N_TEXT | N_EXT: in_text(mst_text); break;
  case N_TEXT:
  case N_FN_SEQ:
  case N_FN:
  case N_NBTEXT: in_text(mst_file_text); break;
  case N_DATA | N_EXT:
  case N_SETV | N_EXT: in_data(mst_data); break;
  case N_DATA: {
    std::string_view bare = name;
    const char leading = file->oquv->xvec->symbol_leading_char;
    if (leading && bare.starts_with(leading)) bare.remove_prefix(1);
    // File-local data symbols normally become mst_file_data, but virtual tables and "__DYNAMIC"
    // are recorded as global data. The target's leading character is removed for the virtual table
    // test alone.
    in_data(name == "__DYNAMIC" || is_vtable_name(bare) ? mst_data : mst_file_data);
    break;
  }
  case N_SETV: in_data(mst_file_data); break;
  case N_BSS: in_bss(mst_file_bss); break;
  case N_BSS | N_EXT: in_bss(mst_bss); break;
  case N_ABS | N_EXT: kind = mst_abs; break;
  default: break;
  }
  prim_record_minimal_symbol_and_info(name, address, kind, section, quv_section, file);
  return kind;
}

void record_scanned_minimal_symbol(std::string_view name, CORE_ADDR address, int type,
                                   objfile *file, const stabs_file_info &info, linker_scan &scan) {
  const minimal_symbol_type kind = record_entry_minimal_symbol(name, address, type, file, &info);
  // Only symbols of a text kind count towards the lowest text address, which later serves to place
  // the end of the last unit.
  if (kind == mst_text || kind == mst_file_text) {
    scan.lowest_text_address = std::min(scan.lowest_text_address, address);
  }
}

/// A name that marks where a library or object file begins among the text symbols.
bool object_file_marker(std::string_view name) {
  return name.starts_with("-l") || name.ends_with(".o");
}

/// The entries that the linker made rather than the compiler. False for a debugging entry.
bool scan_linker_symbol(const stab_entry &e, stab_walk &walk, open_unit &unit, linker_scan &scan,
                        objfile *file) {
  // The text is looked up on demand, so an entry whose name isn't needed can't cause a complaint
  // about its string offset.
  auto text = [&] { return walk.text(e); };
  CORE_ADDR value = walk.value(e);
  switch (e.type) {
  case N_TEXT | N_EXT:
  case N_NBTEXT | N_EXT:
    record_scanned_minimal_symbol(text(), value + text_offset(file), e.type, file, walk.info, scan);
    return true;
  case N_DATA:
  case N_DATA | N_EXT:
  case N_NBDATA | N_EXT:
    record_scanned_minimal_symbol(text(), value + data_offset(file), e.type, file, walk.info, scan);
    return true;
  case N_BSS:
  case N_BSS | N_EXT:
  case N_NBBSS | N_EXT:
  case N_SETV | N_EXT:
    record_scanned_minimal_symbol(text(), value + bss_offset(file), e.type, file, walk.info, scan);
    return true;
  case N_ABS | N_EXT:
    record_scanned_minimal_symbol(text(), value, e.type, file, walk.info, scan);
    return true;
  case N_TEXT:
  case N_FN_SEQ:
  case N_FN:
  case N_NBTEXT: {
    const char *name = text();
    value += text_offset(file);
    if (!object_file_marker(name)) {
      // A marker such as "-lc" or "crt0.o" shows that the text of another object begins, so it
      // ends the open unit there. One that lies below the unit's textlow is not a possible end and
      // is passed over.
      record_scanned_minimal_symbol(name, value, e.type, file, walk.info, scan);
    } else if (scan.past_first_source_file && unit.pst && value >= unit.pst->textlow) {
      end_psymtab(unit, file, walk.index, std::max(value, unit.pst->texthigh));
    } else {
      scan.past_first_source_file = true;
    }
    return true;
  }
  case N_UNDF | N_EXT: {
    // A common symbol, which only the target can place.
    CORE_ADDR address = 0;
    // The value of a common symbol is its size, and 0 means a plain undefined reference. A lookup
    // result of 0 is success; the address it gives is final, so no section offset is added.
    if (value != 0 && current_target.to_lookup_symbol &&
        current_target.to_lookup_symbol(text(), &address) == 0) {
      record_scanned_minimal_symbol(text(), address, N_BSS | N_EXT, file, walk.info, scan);
    }
    return true;
  }
  case N_UNDF:
  case N_ABS:
  case N_NBDATA:
  case N_NBBSS:
  case N_INDR:
  case N_INDR | N_EXT:
  case N_SETA:
  case N_SETA | N_EXT:
  case N_SETT:
  case N_SETT | N_EXT:
  case N_SETD:
  case N_SETD | N_EXT:
  case N_SETB:
  case N_SETB | N_EXT:
  case N_SETV: return true;
  default:
    // Any of the N_STAB bits marks a debugging entry, which the caller goes on to handle. Other
    // types that reach this point are complained about and count as dealt with.
    if (e.type & N_STAB) return false;
    complaint(&symfile_complaints, _("unknown symbol type %s"), hex_string(e.type));
    return true;
  }
}

/// What the scan of the entries carries from one to the next.
struct unit_scan {
  open_unit unit;
  enum language lang = language_c;
  std::string directory;
  // Lets a run of adjacent N_SO entries act as one boundary. Each path through the scan loop for
  // another kind of entry has to clear it, or the next N_SO would not close the open unit.
  bool previous_was_so = false;
  uint64_t first_so = 0;
  /// N_BINCL entries by name and instance, for N_EXCL.
  std::unordered_map<std::string, std::vector<std::pair<int32_t, partial_symtab *>>> bincls;
};

/// N_SO: the first of a run ends the open unit; a name ending in '/' is the directory of the
/// next, and the first other name opens a unit.
void scan_source_file(const char *text, CORE_ADDR value, stab_walk &walk, unit_scan &progress,
                      objfile *file) {
  open_unit &unit = progress.unit;
  CORE_ADDR start = value + text_offset(file);
  if (!progress.previous_was_so) {
    progress.first_so = walk.index;
    // The unit stops just before this entry. Its end is the start of the new source file, unless
    // one of its functions was already seen to reach further.
    if (unit.pst) end_psymtab(unit, file, walk.index, std::max(start, unit.pst->texthigh));
  }
  progress.previous_was_so = true;
  // An N_SO without a name only closes a unit.
  if (!*text) return;
  size_t length = std::strlen(text);
  if (text[length - 1] == '/') {
    progress.directory = text;
    return;
  }
  // A unit can be open here only if an earlier entry of the same run opened it, so a second file
  // name in the run is ignored.
  if (unit.pst) return;
  unit.pst = start_psymtab_common(file, file->section_offsets.data(),
                                  obsavestring(text, file->objfile_obstack), start,
                                  file->global_psymbols.next(), file->static_psymbols.next());
  unit.private_info = file->objfile_obstack.make<stabs_psymtab_info>();
  // With the directory "/src/" at entry 10 and "a.c" at entry 11, the unit starts at 10.
  unit.private_info->first_entry = progress.first_so;
  // Saved because the expansion jumps straight to the unit and doesn't pass the headers that moved
  // the base.
  unit.private_info->string_offset = walk.string_base;
  unit.pst->read_symtab_private = unit.private_info;
  unit.pst->read_symtab = dbx_psymtab_to_symtab;
  if (!progress.directory.empty()) {
    unit.pst->dirname = obsavestring(progress.directory, file->objfile_obstack);
  }
  elfstab_offset_sections(file, unit.pst);
  progress.lang = deduce_language_from_filename(text);
  if (progress.lang == language_unknown) progress.lang = language_c;
  // A directory applies to one unit; if it stayed, the next unit without its own would take it.
  progress.directory.clear();
}

/// N_BINCL and N_SOL: a header the unit includes, which may tell its language better.
void scan_included_file(const stab_entry &e, const char *text, unit_scan &progress) {
  open_unit &unit = progress.unit;
  enum language header_lang = deduce_language_from_filename(text);
  // A header's extension can correct the language, with one exception: a name that suggests C does
  // not turn a C++ unit into a C one, since C++ units commonly include C headers.
  if (header_lang != language_unknown &&
      !(header_lang == language_c && progress.lang == language_cplus)) {
    progress.lang = header_lang;
  }
  if (!unit.pst) {
    if (e.type == N_BINCL) {
      complaint(&symfile_complaints, _("N_BINCL %s not in entries for any file, at symtab pos %d"),
                text, stabs.symnum);
    } else {
      complaint(&symfile_complaints, _("N_SOL %s not in entries for any file, at symtab pos %d"),
                text, stabs.symnum);
    }
    return;
  }
  if (e.type == N_BINCL)
    progress.bincls[text].emplace_back(static_cast<int32_t>(e.value), unit.pst);
  // An N_SOL with the unit's own name marks the return from a header, and isn't a header itself.
  if (e.type == N_SOL && std::strcmp(text, unit.pst->filename) == 0) return;
  if (unit.included.insert(text).second) {
    unit.includes.emplace_back(text);
  }
}

/// N_EXCL: a header left out because an earlier unit has its types, which this unit needs.
void scan_excluded_file(const stab_entry &e, const char *text, unit_scan &progress) {
  open_unit &unit = progress.unit;
  if (!unit.pst) {
    complaint(&symfile_complaints, _("N_EXCL %s not in entries for any file, at symtab pos %d"),
              text, stabs.symnum);
    return;
  }
  partial_symtab *found = nullptr;
  if (auto at = progress.bincls.find(text); at != progress.bincls.end()) {
    for (auto &[instance, pst] : at->second) {
      // Name and instance value have to match, because one header can yield different types under
      // different macros. Both sides are narrowed to 32 bits in the same way. If several match,
      // the last recorded wins.
      if (instance == static_cast<int32_t>(e.value)) found = pst;
    }
  }
  if (!found) {
    complaint(&symfile_complaints,
              _("\"repeated\" header file %s not previously seen, at symtab pos %d"), text,
              stabs.symnum);
  } else if (found != unit.pst && std::find(unit.dependencies.begin(), unit.dependencies.end(),
                                            found) == unit.dependencies.end()) {
    unit.dependencies.push_back(found);
  }
}

void scan_stab_entries(objfile *file, stabs_file_info &info) {
  stab_walk walk{file, info, quv_get_sign_extend_vma(file->oquv) > 0};
  unit_scan progress;
  open_unit &unit = progress.unit;
  linker_scan scan;

  for (walk.index = 0; walk.index < walk.count(); ++walk.index) {
    if ((walk.index & 0xfff) == 0) poll_quit();
    stabs.symnum = static_cast<int>(walk.index);
    stab_entry e = walk.entry(walk.index);
    // Line entries are usually numerous and hold nothing for a partial table, so they leave before
    // the text lookup. That one exists is still noted, as it keeps an otherwise empty unit from
    // being dropped.
    if (e.type == N_SLINE) {
      unit.has_line_numbers = true;
      progress.previous_was_so = false;
      continue;
    }
    ++file->stat_stabs;
    if (e.type == N_UNDF && e.string_index == 1 && processing_acc_compilation) {
      // A unit header: its strings follow the previous unit's.
      walk.string_base = walk.next_string_base;
      walk.next_string_base += e.value;
      // Only a sum that wrapped around can be smaller than the base. With header values of 100 and
      // 60 the bases are 0 and 100, and the next would be 160.
      if (walk.next_string_base < walk.string_base) {
        error(_("string table offset backs up at %d"), stabs.symnum);
      }
      progress.previous_was_so = false;
      continue;
    }
    if (scan_linker_symbol(e, walk, unit, scan, file)) {
      progress.previous_was_so = false;
      continue;
    }
    const char *text = walk.text(e);
    CORE_ADDR value = walk.value(e);
    switch (e.type) {
    case N_SO: scan_source_file(text, value, walk, progress, file); continue;
    case N_BINCL:
    case N_SOL: scan_included_file(e, text, progress); break;
    case N_EXCL: scan_excluded_file(e, text, progress); break;
    case N_GSYM:
    case N_FUN:
    case N_STSYM:
    case N_LCSYM:
    case N_ROSYM:
    case N_PC:
    case N_M2C:
    case N_LSYM:
    case N_SCOPE:
    case N_NBSTS:
    case N_NBLCS: scan_debugging_symbol(e, text, value, unit, progress.lang, file); break;
    case N_FNAME:
    case N_MAIN:
    case N_NSYMS:
    case N_OBJ:
    case N_OPT:
    case N_RSYM:
    case N_DSLINE:
    case N_BSLINE:
    case N_DEFD:
    case N_EHDECL:
    case N_CATCH:
    case N_SSYM:
    case N_ENDM:
    case N_ALIAS:
    case N_PSYM:
    case N_EINCL:
    case N_ENTRY:
    case N_LBRAC:
    case N_PATCH:
    case N_RBRAC:
    case N_BCOMM:
    case N_ECOMM:
    case N_ECOML:
    case N_LENG: break;
    default: complaint(&symfile_complaints, _("unknown symbol type %s"), hex_string(e.type)); break;
    }
    progress.previous_was_so = false;
  }
  if (unit.pst) {
    // No later entry closes the last unit, so its end is estimated as the lowest text address plus
    // the length of the text. With text symbols from 0x1000 and a length of 0x500 it ends at
    // 0x1500, or further if a function was seen to.
    const CORE_ADDR lowest = scan.lowest_text_address != static_cast<CORE_ADDR>(-1)
                                 ? scan.lowest_text_address
                                 : info.text_start + text_offset(file);
    end_psymtab(unit, file, walk.count(), std::max(unit.pst->texthigh, lowest + info.text_length));
  }
}

// The expansion.

struct expansion_state {
  // What N_SLINE, N_LBRAC and N_RBRAC values are added to: the start of the current function when
  // they are function-relative, otherwise the text offset.
  CORE_ADDR function_start_offset = 0;
  CORE_ADDR last_function_start = 0;
  // False from the start of a function until its first line entry. It begins as true, so lines
  // that come before any function get no special treatment.
  bool sline_found_in_function = true;
  // An N_OPT entry other than the "yrc2_compiled." marker was seen in this unit; brackets with a
  // desc of 1 are then ignored.
  bool n_opt_found = false;
  int open_includes = 0;  ///< N_BINCL entries not yet closed.
  /// Line and block addresses count from the start of their function, as in ELF files.
  bool function_relative = false;
  /// The bottom context is a function's, which only the function's end may close: a bracket
  /// that closed it would leave the function without its block.
  bool function_context_open = false;
};

void lbrac_mismatch_complaint() {
  complaint(&symfile_complaints, _("N_LBRAC/N_RBRAC symbol mismatch at symtab pos %d"),
            stabs.symnum);
}

void finish_function_block(context_stack *context, CORE_ADDR end, objfile *file) {
  finish_block(context->name, &local_symbols, context->old_blocks, context->start_addr, end, file);
}

/// Settles what the unit's stabs left open, while its file symbols are still pending.
void finish_stabs_unit(objfile *file) {
  cleanup_undefined_types(file);
  finish_global_stabs(file);
}

/// An entry that names a symbol; a function's opens its context, closing the one before.
void define_entry_symbol(int type, int desc, CORE_ADDR value, const char *name, objfile *file,
                         expansion_state &x) {
  if (!*name) return;
  const char *colon = std::strchr(name, ':');
  // A text without a colon is treated like any symbol that isn't a function, and define_symbol
  // gets it whole.
  char descriptor = colon ? colon[1] : ':';
  if (descriptor != 'f' && descriptor != 'F') {
    define_symbol(value, name, desc, type, file);
    return;
  }
  if (x.function_relative) x.function_start_offset = value;
  within_function = true;
  // Brackets of the previous function are still open, so this function gets no context.
  if (context_stack_depth > 1) {
    complaint(&symfile_complaints, _("unmatched N_LBRAC before symtab pos %d"), stabs.symnum);
    return;
  }
  if (context_stack_depth == 1) {
    context_stack *context = pop_context();
    // A function that no end entry closed is taken to reach up to the start of this one.
    finish_function_block(context, value, file);
  }
  context_stack *context = push_context(0, value);
  // The name is what tells a function's context from a bracket's when close_block pops it.
  context->name = define_symbol(value, name, desc, type, file);
  x.function_context_open = true;
}

/// An N_FUN without a name ends the function, `size` bytes after its start.
void end_function(CORE_ADDR size, objfile *file, expansion_state &x) {
  if (context_stack_depth <= 0) {
    lbrac_mismatch_complaint();
    return;
  }
  if (x.sline_found_in_function) {
    record_line(current_subfile, 0,
                zoxarch_addr_bits_remove(get_objfile_arch(file), x.last_function_start + size));
  }
  within_function = false;
  x.function_context_open = false;
  context_stack *context = pop_context();
  finish_function_block(context, context->start_addr + size, file);
  local_symbols = context->locals;
  param_symbols = context->params;
  if (x.function_relative) x.function_start_offset = 0;
}

/// N_RBRAC: the innermost block ends at `end` with the locals that came before its N_LBRAC.
void close_block(int depth, CORE_ADDR end, objfile *file, expansion_state &x) {
  if (context_stack_depth <= 0 || (context_stack_depth == 1 && x.function_context_open)) {
    lbrac_mismatch_complaint();
    return;
  }
  context_stack *context = pop_context();
  if (context->name) {
    // A function that its own end no longer finds open still needs its block.
    lbrac_mismatch_complaint();
    within_function = false;
    finish_function_block(context, end, file);
    local_symbols = context->locals;
    param_symbols = context->params;
    return;
  }
  if (context->depth != depth) lbrac_mismatch_complaint();
  // A block's locals come before its N_LBRAC and wait on the context; none may follow it.
  if (local_symbols) {
    complaint(&symfile_complaints,
              _("misplaced N_LBRAC entry; discarding local symbols which have no enclosing "
                "block"));
    add_free_pendings(local_symbols);
  }
  local_symbols = context->locals;
  // This was the outermost bracket pair. Its locals are left in local_symbols, so they go into the
  // function's own block rather than a nested one.
  if (context_stack_depth <= 1) {
    within_function = false;
    return;
  }
  // A nested scope without symbols gets no block.
  if (!local_symbols) return;
  if (context->start_addr > end) {
    complaint(&symfile_complaints, _("block start larger than block end"));
    context->start_addr = end;
  }
  finish_block(nullptr, &local_symbols, context->old_blocks, context->start_addr, end, file);
}

/// N_SO: the first of a run ends the unit being read; a name starts the next at `address`.
void change_source_file(const char *name, CORE_ADDR address, objfile *file, expansion_state &x) {
  x.n_opt_found = false;
  if (last_source_file) {
    // A directory entry has already started the symbol table under its own name; the file name
    // that follows corrects the names instead of starting a second table.
    if (stabs.previous_stab_code == N_SO) {
      patch_subfile_names(current_subfile, name);
      return;
    }
    // The order matters: the open types and globals are settled while the file's symbols are
    // pending, then end_symtab builds the table from them, and the stabs state is closed last.
    finish_stabs_unit(file);
    x.function_context_open = false;
    end_symtab(address, file, file->sect_index_text);
    end_stabs();
  }
  if (!*name) return;
  if (x.function_relative) x.function_start_offset = 0;
  start_stabs();
  start_symtab(name, nullptr, address);
  record_debugformat("stabs");
}

/// A static variable's address, by the section its kind names; "S" at the start of the text
/// puts it in the text of a file that has no relocations.
CORE_ADDR static_symbol_address(int type, const char *name, CORE_ADDR value, objfile *file) {
  const char *colon = std::strchr(name, ':');
  if (colon && colon[1] == 'S' && !(file->oquv->flags & HAS_RELOC))
    return value + text_offset(file);
  if (type == N_STSYM) return value + data_offset(file);
  if (type == N_LCSYM) {
    return value + section_offset(file, file->sect_index_bss, "Section index is uninitialized");
  }
  return value + section_offset(file, file->sect_index_rodata, "sect_index_rodata not initialized");
}

void process_one_symbol(int type, int desc, CORE_ADDR value, const char *name, objfile *file,
                        expansion_state &x) {
  zoxarch *arch = get_objfile_arch(file);
  CORE_ADDR text = text_offset(file);
  // Renewed for each entry, so that without function-relative addresses a function never changes
  // the base.
  if (!x.function_relative) x.function_start_offset = text;
  // Entries before the first N_SO have no symbol table to go into.
  if (!last_source_file && type != N_SO) return;
  switch (type) {
  case N_FUN:
  case N_FNAME:
    if (!*name) {
      end_function(value, file, x);
      break;
    }
    x.sline_found_in_function = false;
    // The text offset is added before the architecture adjusts the address, and the result becomes
    // the base of relative lines: for a function at 0x1000, an N_SLINE value of 0x10 gives 0x1010.
    value = zoxarch_smash_text_address(arch, value + text);
    x.last_function_start = value;
    define_entry_symbol(type, desc, value, name, file, x);
    break;
  case N_LBRAC:
    if (x.n_opt_found && desc == 1) break;
    push_context(desc, value + x.function_start_offset);
    break;
  case N_RBRAC:
    if (x.n_opt_found && desc == 1) break;
    close_block(desc, value + x.function_start_offset, file, x);
    break;
  case N_SO: change_source_file(name, value + text, file, x); break;
  case N_SOL:
    start_subfile(name, current_subfile && !current_subfile->dirname.empty()
                            ? current_subfile->dirname.c_str()
                            : nullptr);
    break;
  case N_BINCL: {
    ++x.open_includes;
    push_subfile();
    const int index = static_cast<int>(stabs.headers->size());
    stabs.headers->push_back({name, static_cast<int32_t>(value), std::vector<::type *>(10)});
    // try_emplace keeps the first header under a name and instance if the same pair comes again,
    // whereas the unit's own list below refers to the new one.
    stabs.header_index->try_emplace(stabs_header_key(name, static_cast<int32_t>(value)), index);
    // The position in this list is the file number by which the unit's type references name the
    // header, so headers must be added in the order of their entries.
    stabs.this_object_header_files.push_back(index);
    start_subfile(name, nullptr);
    break;
  }
  case N_EINCL:
    if (x.open_includes == 0) {
      // An N_EINCL without its N_BINCL has no file to return to.
      complaint(&symfile_complaints, _("N_EINCL without a matching N_BINCL at symtab pos %d"),
                stabs.symnum);
      break;
    }
    --x.open_includes;
    start_subfile(pop_subfile(), nullptr);
    break;
  case N_EXCL: {
    auto found = stabs.header_index->find(stabs_header_key(name, static_cast<int32_t>(value)));
    if (found != stabs.header_index->end()) {
      // The types were read with an earlier unit, which is why the units found by the scan's
      // N_EXCL entries are expanded first.
      stabs.this_object_header_files.push_back(found->second);
    } else {
      complaint(&symfile_complaints,
                _("\"repeated\" header file %s not previously seen, at symtab pos %d"), name,
                stabs.symnum);
    }
    break;
  }
  case N_SLINE:
    value += x.function_start_offset;
    if (within_function && !x.sline_found_in_function) {
      // The first line of a function is put at the function's start in mode 2, and at the entry's
      // own address otherwise.
      record_line(current_subfile, desc,
                  zoxarch_addr_bits_remove(
                      arch, processing_yrc_compilation == 2 ? x.last_function_start : value));
      x.sline_found_in_function = true;
    } else {
      record_line(current_subfile, desc, zoxarch_addr_bits_remove(arch, value));
    }
    break;
  case N_BCOMM: common_block_start(name, file); break;
  case N_ECOMM: common_block_end(file); break;
  case N_STSYM:
  case N_LCSYM:
  case N_ROSYM:
    define_entry_symbol(type, desc, static_symbol_address(type, name, value, file), name, file, x);
    break;
  case N_GSYM:
  case N_NSYMS:
  case N_NOMAP:
  case N_RSYM:
  case N_DEFD:
  case N_SSYM:
  case N_LSYM:
  case N_PSYM:
  case N_LENG: define_entry_symbol(type, desc, value, name, file, x); break;
  case N_OPT:
    if (std::strcmp(name, "yrc2_compiled.") == 0)
      processing_yrc_compilation = 2;
    else
      x.n_opt_found = true;
    break;
  case N_MAIN: set_main_name(name); break;
  case N_OBJ:
  case N_ENDM:
  case N_ALIAS:
  case N_PATCH:
  case N_FN:
  case N_FN_SEQ: break;
  default:
    complaint(&symfile_complaints, _("unknown symbol type %s"), hex_string(type));
    define_entry_symbol(type, desc, value, name, file, x);
    break;
  }
  stabs.previous_stab_code = type;
}

/// The compiler of a unit of an a.out symbol table, from the marker the linker left just before
/// it; the entries of stab sections carry none.
void detect_compiler(const stab_walk &walk, uint64_t first) {
  processing_yrc_compilation = 0;
  // The first entry of the table has none before it to look at.
  if (processing_acc_compilation || first == 0) return;
  const stab_entry before = walk.entry(first - 1);
  std::string_view name = walk.text(before);
  if (before.type == N_TEXT && name == "yrc_compiled.") processing_yrc_compilation = 1;
  if (before.type == N_TEXT && name == "yrc2_compiled.") processing_yrc_compilation = 2;
  const char leading = walk.file->oquv->xvec->symbol_leading_char;
  if (leading && name.starts_with(leading)) name.remove_prefix(1);
  if (name.starts_with("__kro_compiled")) processing_yrc_compilation = 2;
}

void dbx_psymtab_to_symtab_1(partial_symtab *pst) {
  if (pst->readin) {
    fprintf_unfiltered(zox_stderr, "Psymtab for %s already read in.  Shouldn't happen.\n",
                       pst->filename);
    return;
  }
  // Must come before any of the shared state below is set, since expanding a dependency uses and
  // releases the same state.
  read_psymtab_dependencies(pst, dbx_psymtab_to_symtab_1);
  auto *private_info = static_cast<stabs_psymtab_info *>(pst->read_symtab_private);
  objfile *file = pst->objfile;
  auto *info = static_cast<stabs_file_info *>(file->sym_stab_info);
  if (private_info && private_info->entry_count > 0 && info) {
    buildsym_init();
    // Runs when this block is left, including by an error, so that pending symbols and
    // current_objfile don't carry over into the next expansion.
    struct pendings_release {
      ~pendings_release() {
        really_free_pendings();
        current_objfile = nullptr;
      }
    } release;
    current_objfile = file;
    last_source_file = nullptr;
    stabs.file = file;
    stabs.headers = &info->headers;
    stabs.header_index = &info->header_index;
    processing_yrc_compilation = 0;
    stab_walk walk{file, *info, quv_get_sign_extend_vma(file->oquv) > 0};
    walk.string_base = private_info->string_offset;
    uint64_t first = private_info->first_entry;
    // Limits the range to the entries that are really there.
    uint64_t end = std::min(first + private_info->entry_count, walk.count());
    walk.index = first;
    // Supplies the next entry's text when a symbol is continued. Advancing walk.index also keeps
    // the main loop from processing the continuation as an entry of its own; at the end of the
    // table it gives an empty text and stays put.
    stabs.next_symbol_text = [&walk]() -> const char * {
      if (walk.index + 1 >= walk.count()) return empty_text;
      ++walk.index;
      return walk.text(walk.entry(walk.index));
    };
    detect_compiler(walk, first);
    if (first >= end || walk.entry(first).type != N_SO) {
      error(_("First symbol in segment of executable not a source symbol"));
    }
    expansion_state x;
    std::string_view target = file->oquv->xvec->name ? file->oquv->xvec->name : "";
    // Compares prefixes, so a target name such as "elf32-i386" matches "elf". Names that match
    // none keep addresses relative to the text section.
    for (std::string_view prefix : {"elf", "som", "coff", "pe", "epoc-pe", "nlm"}) {
      x.function_relative |= target.starts_with(prefix);
    }
    for (; walk.index < end; ++walk.index) {
      poll_quit();
      stabs.symnum = static_cast<int>(walk.index - first);
      stab_entry e = walk.entry(walk.index);
      ++file->stat_stabs;
      const char *text = walk.text(e);
      CORE_ADDR value = walk.value(e);
      if (e.type & N_STAB) {
        if (e.type == N_LSYM || e.type == N_PSYM) {
          // These values are often offsets from the frame, which can be negative, so they are
          // sign-extended whatever the target says: 0xfffffff8 becomes -8.
          value = static_cast<CORE_ADDR>(static_cast<int32_t>(e.value));
        }
        process_one_symbol(e.type, e.desc, value, text, file, x);
      } else if (e.type == N_TEXT) {
        if (std::strcmp(text, "yrc_compiled.") == 0)
          processing_yrc_compilation = 1;
        else if (std::strcmp(text, "yrc2_compiled.") == 0)
          processing_yrc_compilation = 2;
      }
    }
    stabs.next_symbol_text = nullptr;
    // Lowers the start that the builder found to the one from the scan, and takes 0 as not set.
    if (!last_source_start_addr || last_source_start_addr > pst->textlow) {
      last_source_start_addr = pst->textlow;
    }
    if (last_source_file) {
      CORE_ADDR high = pst->textlow + static_cast<int32_t>(pst->texthigh - pst->textlow);
      finish_stabs_unit(file);
      pst->symtab = end_symtab(high, file, file->sect_index_text);
    }
    end_stabs();
  }
  // Also set when there was nothing to expand, as for a header's table, so that it isn't tried
  // again.
  pst->readin = true;
}

void dbx_psymtab_to_symtab(partial_symtab *pst) {
  if (!pst) return;
  if (pst->readin) {
    fprintf_unfiltered(zox_stderr, "Psymtab for %s already read in.  Shouldn't happen.\n",
                       pst->filename);
    return;
  }
  if (info_verbose) {
    printf_filtered(_("Reading in symbols for %s..."), pst->filename);
    zox_flush(zox_stdout);
  }
  dbx_psymtab_to_symtab_1(pst);
  // Runs after the unit and its dependencies have been read, when their global symbols exist.
  scan_file_globals(pst->objfile);
  if (info_verbose) printf_filtered(_("done.\n"));
}

}  // namespace

struct stabs_unit_reader::state {
  objfile *file;
  // Starts with its defaults, so function_relative is false and the values passed to symbol() are
  // taken relative to the text section.
  expansion_state x;
};

// Sets up the same shared state as the expansion of a unit, without an entry table behind it. The
// state is global, so two of these readers must not be in use at the same time.
stabs_unit_reader::stabs_unit_reader(objfile *file) : state_(new state{file, {}}) {
  buildsym_init();
  current_objfile = file;
  last_source_file = nullptr;
  stabs.file = file;
  // A file of a format that keeps no stabs reader information of its own gets it here.
  if (!file->sym_stab_info) file->sym_stab_info = new stabs_file_info;
  auto *info = static_cast<stabs_file_info *>(file->sym_stab_info);
  stabs.headers = &info->headers;
  stabs.header_index = &info->header_index;
  stabs.previous_stab_code = 0;
}

stabs_unit_reader::~stabs_unit_reader() {
  // Cleared along with the pending lists, so no callback outlives the reader.
  stabs.next_symbol_text = nullptr;
  really_free_pendings();
  current_objfile = nullptr;
}

void stabs_unit_reader::symbol(int type, int desc, CORE_ADDR value, const char *name) {
  process_one_symbol(type, desc, value, name, state_->file, state_->x);
}

// Ends the unit at `end` and returns its symbol table, or null when no source file was open, for
// instance because no N_SO came.
symtab *stabs_unit_reader::finish(CORE_ADDR end) {
  symtab *made = nullptr;
  if (last_source_file) {
    finish_stabs_unit(state_->file);
    made = end_symtab(end, state_->file, state_->file->sect_index_text);
  }
  end_stabs();
  return made;
}

void read_dbx_symtab(objfile *file, stabs_file_info &info) { scan_stab_entries(file, info); }

void record_stab_minimal_symbol(std::string_view name, CORE_ADDR address, int type, objfile *file) {
  // The reader information may be null here, as for a file whose reader made none; the symbol is
  // then recorded without a section pointer.
  record_entry_minimal_symbol(name, address, type, file,
                              static_cast<const stabs_file_info *>(file->sym_stab_info));
}
