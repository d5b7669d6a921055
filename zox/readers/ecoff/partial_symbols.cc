// The first pass over ECOFF symbolic debugging information: minimal symbols from the externals
// where nothing else gives them, and one partial symbol table for each file descriptor.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "formats/stab.h"
#include "pallum/byte_reader.h"
#include "quv/core/quv.h"
#include "quv/core/section.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/readers/complaints.h"
#include "zox/readers/ecoff/mdebug_file.h"
#include "zox/readers/ecoff/mdebug_read.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/section_addresses.h"
#include "zox/symtab/symfile.h"

// Tables.

std::optional<ecoff_sym> mdebug_file::local_symbol(int fd, int64_t index) const {
  // The file's own count is checked before the table's bounds. With isymBase 100 and csym 10,
  // index 3 reads record 103, while index 10 is refused although record 110 may exist, because
  // that record belongs to another file.
  if (fd < 0 || fd >= file_count() || index < 0 || index >= fdrs[fd].csym) return std::nullopt;
  auto record = table_record(info.external_sym, fdrs[fd].isymBase + index, swap->size_sym);
  if (!record) return std::nullopt;
  return swap->sym_in(handle, *record);
}

// A symbol's iss counts from the file's issBase, so iss 5 in a file whose strings start at 200 is
// read at 205. The cbSs test keeps a name from running into the strings of the next file.
std::string_view mdebug_file::local_name(int fd, const ecoff_sym &sym) const {
  if (fd < 0 || fd >= file_count() || sym.iss < 0 || sym.iss >= fdrs[fd].cbSs) return "";
  const char *name = string_at(info.ss, fdrs[fd].issBase + sym.iss);
  return name ? name : "";
}

// External strings sit in one table of their own, so unlike local_name no file base is added to
// iss.
std::string_view mdebug_file::external_name(const ecoff_ext &ext) const {
  const char *name = ext.asym.iss >= 0 ? string_at(info.ssext, ext.asym.iss) : nullptr;
  return name ? name : "";
}

// An index counts from the file's iauxBase. The result is raw bytes, since an entry may be a TIR,
// a relative index or a plain word; the caller decides which and swaps it with big_endian(fd).
std::optional<byte_span> mdebug_file::aux(int fd, int64_t index) const {
  if (fd < 0 || fd >= file_count() || index < 0 || index >= fdrs[fd].caux) return std::nullopt;
  return table_record(info.external_aux, fdrs[fd].iauxBase + index, ecoff_aux_size);
}

std::optional<int32_t> mdebug_file::aux_word(int fd, int64_t index) const {
  std::optional<byte_span> word = aux(fd, index);
  if (!word) return std::nullopt;
  // Byte order comes from the file descriptor rather than from the objfile's handle, so files of
  // either order can sit side by side in one objfile.
  byte_reader in(*word, big_endian(fd) ? byte_order::big : byte_order::little);
  // The cast makes the stored word 0xffffffff into -1, the value that has_opaque_xref tests for.
  return static_cast<int32_t>(in.u32());
}

int mdebug_file::relative_file(int cf, int64_t rf) const {
  if (cf < 0 || cf >= file_count()) return -1;
  // A file with rfdBase 0 is taken to have no mapping table of its own, and rf is then the file
  // index itself. Otherwise, with rfdBase 12, rf 2 is looked up in record 14 and the number found
  // there is the answer.
  if (fdrs[cf].rfdBase == 0) return rf >= 0 && rf < file_count() ? static_cast<int>(rf) : -1;
  auto record = table_record(info.external_rfd, fdrs[cf].rfdBase + rf, swap->size_rfd);
  // A negative rf must be refused here even when a record was found: added to rfdBase it can land
  // on an entry of an earlier file.
  if (!record || rf < 0) return -1;
  const int64_t fd = swap->rfd_in(handle, *record);
  return fd >= 0 && fd < file_count() ? static_cast<int>(fd) : -1;
}

// A descriptor without a usable name gets a fixed text in angle brackets. That text also becomes
// the name of the partial table, and make_psymtab tries to deduce a language from it.
std::string_view mdebug_file::file_name(int fd) const {
  if (fd < 0 || fd >= file_count()) return "";
  const ecoff_fdr &f = fdrs[fd];
  if (f.rss == issNil) return "<stripped file>";
  if (f.rss == 0) return "<NFY>";
  const char *name = f.rss < f.cbSs ? string_at(info.ss, f.issBase + f.rss) : nullptr;
  return name ? name : "";
}

// Storage classes.

bool is_undefined_class(int sc) { return sc == scUndefined || sc == scSUndefined || sc == scNil; }
// These classes share the data section's offset in relocated(), even though record_minimal_symbol
// files each of them under a section name of its own.
bool is_data_class(int sc) {
  return sc == scData || sc == scSData || sc == scRData || sc == scPData || sc == scXData;
}
bool is_bss_class(int sc) { return sc == scBss || sc == scSBss; }
// scRConst counts as text here, so values of that class are moved by the text offset. scInit and
// scFini do not; the label case of external_minimal_symbol names them separately.
bool is_text_class(int sc) { return sc == scText || sc == scRConst; }
bool is_common_class(int sc) { return sc == scCommon || sc == scSCommon; }

// A negative index means that the section was never found, and this call then does not return.
// Callers that can do without the symbol test the index themselves first, as the label case of
// external_minimal_symbol does.
CORE_ADDR mdebug_text_offset(const objfile *file) {
  if (file->sect_index_text < 0)
    internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  return file->section_offsets[file->sect_index_text];
}
CORE_ADDR mdebug_data_offset(const objfile *file) {
  if (file->sect_index_data < 0)
    internal_error(__FILE__, __LINE__, "sect_index_data not initialized");
  return file->section_offsets[file->sect_index_data];
}
CORE_ADDR mdebug_bss_offset(const objfile *file) {
  if (file->sect_index_bss < 0)
    internal_error(__FILE__, __LINE__, "Section index is uninitialized");
  return file->section_offsets[file->sect_index_bss];
}

// The answer lies in three consecutive auxiliary entries. With sym.index 7, entry 7 is the TIR,
// which must name a struct, union or enum, entry 8 is the relative index, and entry 9 is the file
// number used when entry 8 holds escape_rfd. A file number of -1 marks the type as opaque. If an
// entry is out of range the answer is false, so the typedef keeps its symbol.
bool has_opaque_xref(const mdebug_file &tables, int fd, const ecoff_sym &sym) {
  if (sym.index == indexNil) return false;
  std::optional<byte_span> tir_bytes = tables.aux(fd, sym.index);
  if (!tir_bytes) return false;
  const ecoff_tir tir = tables.swap->tir_in(tables.big_endian(fd), *tir_bytes);
  if (tir.bt != btStruct && tir.bt != btUnion && tir.bt != btEnum) return false;
  std::optional<byte_span> rndx_bytes = tables.aux(fd, sym.index + 1);
  if (!rndx_bytes) return false;
  const ecoff_rndx rndx = tables.swap->rndx_in(tables.big_endian(fd), *rndx_bytes);
  if (rndx.rfd != escape_rfd) return false;
  std::optional<int32_t> isym = tables.aux_word(fd, sym.index + 2);
  return isym && *isym == -1;
}

namespace {

/// The section of a minimal symbol of this storage class, by its name.
minimal_symbol *record_minimal_symbol(std::string_view name, CORE_ADDR address,
                                      minimal_symbol_type type, int sc, objfile *file) {
  static constexpr struct {
    int sc;
    const char *section;
  } sections[] = {{scText, ".text"},   {scData, ".data"},    {scBss, ".bss"},
                  {scSData, ".sdata"}, {scSBss, ".sbss"},    {scRData, ".rdata"},
                  {scInit, ".init"},   {scXData, ".xdata"},  {scPData, ".pdata"},
                  {scFini, ".fini"},   {scRConst, ".rconst"}};
  // A storage class with no row in the table, such as scAbs, keeps index -1 and a null section,
  // and the symbol is still recorded.
  int index = -1;
  quv_section *section = nullptr;
  for (const auto &row : sections) {
    if (row.sc != sc) continue;
    // Text and data use the indexes already kept in the objfile and insist that they are set; the
    // other classes are looked up by section name on every call.
    if (sc == scText) {
      if (file->sect_index_text < 0)
        internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
      index = file->sect_index_text;
    } else if (sc == scData) {
      if (file->sect_index_data < 0)
        internal_error(__FILE__, __LINE__, "sect_index_data not initialized");
      index = file->sect_index_data;
    } else {
      index = get_section_index(file, row.section);
    }
    section = quv_get_section_by_name(file->oquv, row.section);
  }
  return prim_record_minimal_symbol_and_info(name, address, type, index, section, file);
}

struct scan_state {
  objfile *file;
  mdebug_file &tables;
  bool record_externals;  ///< False when the ELF symbol table gives the minimal symbols.
};

// The flag `global` picks the list that the symbol joins. Constants pass their number in `value`
// and leave `address` 0; symbols with a place in memory do the reverse, with `address` already
// relocated.
void add_psymbol(std::string_view name, domain_enum domain, address_class aclass, bool global,
                 LONGEST value, CORE_ADDR address, enum language lang, objfile *file) {
  add_psymbol_to_list(name, true, domain, aclass,
                      global ? file->global_psymbols : file->static_psymbols, value, address, lang,
                      file);
}

// Swaps in all externals, then sorts their indexes into groups. It must run before
// external_minimal_symbol and make_psymtab, which read these two vectors.
void count_externals(scan_state &s) {
  mdebug_file &t = s.tables;
  const ecoff_hdr &hdr = t.info.symbolic_header;
  // One group more than there are files: group 0 is for ifd -1, and file fd has group fd + 1.
  t.externals_of_file.assign(t.file_count() + 1, {});
  for (int64_t i = 0; i < hdr.iextMax; ++i) {
    auto record = table_record(t.info.external_ext, i, t.swap->size_ext);
    // A header count larger than the table ends the loop here, so later code goes by the size of
    // t.externals and not by iextMax.
    if (!record) break;
    t.externals.push_back(t.swap->ext_in(t.handle, *record));
  }
  for (size_t i = 0; i < t.externals.size(); ++i) {
    const ecoff_ext &ext = t.externals[i];
    // A bad external stays in t.externals, so the indexes of the others remain valid, but it joins
    // no group. parse_partial_symbols repeats both tests to pass over it.
    if (ext.ifd < -1 || ext.ifd >= t.file_count()) {
      complaint(&symfile_complaints, _("bad ifd for external symbol: %d (max %ld)"),
                static_cast<int>(ext.ifd), static_cast<long>(t.file_count()));
      continue;
    }
    if (ext.asym.iss < 0 || ext.asym.iss >= hdr.issExtMax) {
      complaint(&symfile_complaints, _("bad iss for external symbol: %ld (max %ld)"),
                static_cast<long>(ext.asym.iss), static_cast<long>(hdr.issExtMax));
      continue;
    }
    t.externals_of_file[ext.ifd + 1].push_back(static_cast<int>(i));
  }
}

/// The minimal symbol of one external; the procedures and data of an ECOFF symbol table.
void external_minimal_symbol(scan_state &s, const ecoff_ext &ext) {
  objfile *file = s.file;
  const ecoff_sym &sym = ext.asym;
  // An undefined external is only a reference, so its value is no address to record.
  if (is_undefined_class(sym.sc)) return;
  std::string_view name = s.tables.external_name(ext);
  CORE_ADDR value = sym.value;
  minimal_symbol_type type;
  switch (sym.st) {
  case stProc:
    type = mst_text;
    value += mdebug_text_offset(file);
    break;
  case stStaticProc:
    type = mst_file_text;
    value += mdebug_text_offset(file);
    break;
  case stGlobal:
    // A common symbol has not been given a place yet, so there is no address to record.
    if (is_common_class(sym.sc)) return;
    if (is_data_class(sym.sc)) {
      type = mst_data;
      value += mdebug_data_offset(file);
    } else if (is_bss_class(sym.sc)) {
      // Small bss has no index cached in the objfile and is looked up by name; plain bss uses the
      // cached one.
      const int index = sym.sc == scBss ? file->sect_index_bss : get_section_index(file, ".sbss");
      if (index < 0) internal_error(__FILE__, __LINE__, "Section index is uninitialized");
      type = mst_bss;
      value += file->section_offsets[index];
    } else {
      // Any other class counts as absolute, and the value stays as it was read, without a section
      // offset.
      type = mst_abs;
    }
    break;
  case stLabel:
    if (is_text_class(sym.sc) || sym.sc == scInit || sym.sc == scFini) {
      // A label in a section that the objfile lacks is dropped quietly, where a procedure or
      // global in the same position raises an internal error.
      if (file->sect_index_text < 0) return;
      type = mst_file_text;
      value += file->section_offsets[file->sect_index_text];
    } else if (is_data_class(sym.sc)) {
      if (file->sect_index_data < 0) return;
      type = mst_file_data;
      value += file->section_offsets[file->sect_index_data];
    } else if (is_bss_class(sym.sc)) {
      const int index = sym.sc == scBss ? file->sect_index_bss : get_section_index(file, ".sbss");
      if (index < 0) return;
      type = mst_file_bss;
      value += file->section_offsets[index];
    } else {
      type = mst_abs;
    }
    break;
  case stLocal:
  case stNil:
    if (name.starts_with('.')) return;  // the start of a section
    [[fallthrough]];
  default:
    if (sym.st != stLocal && sym.st != stNil)
      complaint(&symfile_complaints, _("unknown external symbol %s"), c_str(name));
    type = mst_unknown;
    break;
  }
  // The flag is tested only at the end, so complaints and missing section errors arise even when
  // the ELF symbol table supplies the minimal symbols.
  if (s.record_externals) record_minimal_symbol(name, value, type, sym.sc, file);
}

/// Relocates a local symbol's value by its storage class; `text_too` for an stEnd too.
CORE_ADDR relocated(const ecoff_sym &sym, objfile *file, bool text_too) {
  // An stEnd of class text holds a length and not an address, as its use in value + last->value
  // shows, so it stays unmoved unless text_too is set. Classes that are neither data, bss nor text
  // keep their value.
  CORE_ADDR value = sym.value;
  if (is_data_class(sym.sc))
    value += mdebug_data_offset(file);
  else if (is_bss_class(sym.sc))
    value += mdebug_bss_offset(file);
  else if (is_text_class(sym.sc) && (text_too || sym.st != stEnd))
    value += mdebug_text_offset(file);
  return value;
}

/// Whether the members after a block make it an enumeration.
bool block_is_enumeration(const mdebug_file &t, int fd, const ecoff_sym &block,
                          const std::optional<ecoff_sym> &first) {
  // An explicit stEnum settles it. A plain stBlock may be a struct, a union or an enumeration, and
  // only its first member tells which: the tests below look for a member that has no real type of
  // its own.
  if (block.st == stEnum) return true;
  if (block.st != stBlock || !first || first->st != stMember) return false;
  if (first->index == indexNil) return true;
  // Index 0 counts as "no type" only when the block's value is 0 as well, since 0 is also a valid
  // auxiliary index.
  if (first->index == 0 && block.value == 0) return true;
  std::optional<byte_span> tir_bytes = t.aux(fd, first->index);
  if (!tir_bytes) return false;
  const ecoff_tir tir = t.swap->tir_in(t.big_endian(fd), *tir_bytes);
  // An unqualified btNil or btVoid cannot be the type of a struct member, so the member is an
  // enumerator. An unqualified btEnum can be one, and therefore counts only when the block's value
  // is 0.
  return tir.tq0 == tqNil &&
         (tir.bt == btNil || tir.bt == btVoid || (tir.bt == btEnum && block.value == 0));
}

/// The procedures, statics, typedefs, constants and tags of a file of native ECOFF symbols.
void scan_native_file(scan_state &s, int fd, partial_symtab *pst, enum language lang) {
  mdebug_file &t = s.tables;
  objfile *file = s.file;
  const ecoff_fdr &fdr = t.fdrs[fd];
  // There is no step in the loop header because procedures and blocks jump over their contents.
  // Each path through the body must move sdx forward, or the loop would never end.
  for (int64_t sdx = 0; sdx < fdr.csym;) {
    poll_quit();
    std::optional<ecoff_sym> sym = t.local_symbol(fd, sdx);
    if (!sym) break;
    std::string_view name = t.local_name(fd, *sym);
    // Symbols without an auxiliary index are passed over, except statics outside scAbs: a static
    // needs only its name and address here, while the other kinds read their index below.
    if (ecoff_is_stab(sym->index) || is_undefined_class(sym->sc) ||
        (sym->index == indexNil && !(sym->st == stStatic && sym->sc != scAbs))) {
      ++sdx;
      continue;
    }
    const CORE_ADDR value = relocated(*sym, file, false);
    switch (sym->st) {
    case stStaticProc:
    case stProc: {
      if (sym->st == stStaticProc) record_minimal_symbol(name, value, mst_file_text, scText, file);
      // A procedure's index leads to an auxiliary word holding the symbol index just past its
      // stEnd. For a procedure at 10 with the word 25, stEnd is symbol 24 and the scan goes on at
      // 25, so parameters and locals never enter the partial table.
      std::optional<int32_t> end_word = t.aux_word(fd, sym->index);
      // The fallback moves on by one symbol. `last` then becomes the procedure symbol itself,
      // which is no stEnd, so the address range of the table stays untouched.
      int64_t end = sdx + 1;
      if (!end_word)
        complaint(&symfile_complaints, _("bad aux index at symbol %s"), c_str(name));
      else if (*end_word <= sdx)
        complaint(&symfile_complaints, _("bad proc end in aux found from symbol %s"), c_str(name));
      else
        end = *end_word;
      // An stProc outside scText gets no partial symbol, and only the symbol itself is skipped, so
      // whatever follows it is scanned in its own right.
      if (sym->st == stProc && sym->sc != scText) {
        ++sdx;
        break;
      }
      add_psymbol(name, VAR_DOMAIN, LOC_BLOCK, sym->st == stProc, 0, value, lang, file);
      std::optional<ecoff_sym> last = t.local_symbol(fd, end - 1);
      if (last && last->st == stEnd) {
        // The value of stEnd is added to the procedure's start: a start of 0x1000 and an stEnd
        // value of 0x40 give a high end of 0x1040.
        const CORE_ADDR high = value + last->value;
        // A textlow of 0 means "not set yet", so the first procedure sets it and later ones can
        // only lower it. In relocatable files the value set by make_psymtab stands.
        if (!t.relocatable && (pst->textlow == 0 || pst->textlow > value)) pst->textlow = value;
        pst->texthigh = std::max(pst->texthigh, high);
      }
      sdx = end;
      break;
    }
    case stStatic:
      record_minimal_symbol(name, value, is_data_class(sym->sc) ? mst_file_data : mst_file_bss,
                            is_data_class(sym->sc) ? scData : scBss, file);
      add_psymbol(name, VAR_DOMAIN, LOC_STATIC, false, 0, value, lang, file);
      ++sdx;
      break;
    case stTypedef:
      // An iss of 0 marks a typedef without a name. One that leads to an opaque type is left out,
      // so that a lookup can go on to a file that defines the type.
      if (sym->iss != 0 && !has_opaque_xref(t, fd, *sym))
        add_psymbol(name, VAR_DOMAIN, LOC_TYPEDEF, false, 0, 0, lang, file);
      ++sdx;
      break;
    case stConstant:
      add_psymbol(name, VAR_DOMAIN, LOC_CONST, false, sym->value, 0, lang, file);
      ++sdx;
      break;
    case stBlock:
    case stStruct:
    case stUnion:
    case stEnum: {
      const bool definition = sym->sc == scInfo || is_common_class(sym->sc);
      // A block's index points just past its stEnd. If it equals sdx + 2, stEnd follows at once
      // and the block has no members, so the tag is not entered as a definition here.
      if (definition && !name.empty() && sym->index != static_cast<uint32_t>(sdx + 2))
        add_psymbol(name, STRUCT_DOMAIN, LOC_TYPEDEF, false, 0, 0, lang, file);
      std::optional<ecoff_sym> member = t.local_symbol(fd, sdx + 1);
      if (block_is_enumeration(t, fd, *sym, member)) {
        // The walk stops at the first symbol that is no stMember, or at the end of the file.
        // Enumerators are entered with the value 0; only their names are needed to find the table.
        for (int64_t m = sdx + 1; member && member->st == stMember;
             member = t.local_symbol(fd, ++m))
          add_psymbol(t.local_name(fd, *member), VAR_DOMAIN, LOC_CONST, false, 0, 0, lang, file);
      }
      // The index must lie ahead of the block. Jumping to one at or before sdx would scan the same
      // symbols again without end.
      if (sym->index <= sdx) {
        complaint(&symfile_complaints, _("bad aux index at block symbol %s"), c_str(name));
        ++sdx;
      } else {
        sdx = sym->index;
      }
      break;
    }
    case stLocal:
    case stLabel:
    case stEnd:
    case stFile:
    case stIndirect: ++sdx; break;
    default:
      complaint(&symfile_complaints, _("unknown local symbol %s"), c_str(name));
      complaint(&symfile_complaints, _("with type %d"), sym->st);
      ++sdx;
      break;
    }
  }

  // Adding 1 skips the group of externals with ifd -1, which no file scan reads.
  for (int index : t.externals_of_file[fd + 1]) {
    const ecoff_ext &ext = t.externals[index];
    if (is_undefined_class(ext.asym.sc)) continue;
    const CORE_ADDR value = relocated(ext.asym, file, true);
    std::string_view name = t.external_name(ext);
    switch (ext.asym.st) {
    // Procedures are left out here because the local symbols above already enter them, stProc in
    // the global list and stStaticProc in the static one.
    case stNil:
    case stProc:
    case stStaticProc: break;
    case stLabel: add_psymbol(name, VAR_DOMAIN, LOC_LABEL, true, 0, value, lang, file); break;
    default:
      // A symbol type other than stGlobal draws a complaint but is still entered below, unless it
      // is common.
      if (ext.asym.st != stGlobal)
        complaint(&symfile_complaints, _("unknown external symbol %s"), c_str(name));
      if (!is_common_class(ext.asym.sc))
        add_psymbol(name, VAR_DOMAIN, LOC_STATIC, true, 0, value, lang, file);
      break;
    }
  }
}

/// The enumerators of an 'e' type after a 'T' or 't' descriptor.
void add_stab_enumerators(const char *after_descriptor, enum language lang, objfile *file) {
  // For "color:T12=eRED:0,BLUE:1,;" the text arriving here is "12=eRED:0,BLUE:1,;". The type
  // number and "=" are skipped, "e" confirms an enumeration, and RED and BLUE are added before ";"
  // ends the loop. A type other than "e" adds nothing.
  const char *p = after_descriptor;
  if (*p == 't') ++p;
  while (*p && std::strchr("0123456789(),=", *p)) ++p;
  if (*p++ != 'e') return;
  // Text from a "-" up to the next ":" stands before the first enumerator and must be skipped, or
  // it would be taken for a name.
  if (*p == '-') {
    while (*p && *p != ':') ++p;
    if (*p) ++p;
  }
  while (*p && *p != ';' && *p != ',') {
    const char *colon = std::strchr(p, ':');
    // An enumerator without its ":" or "," ends the scan; those added before it stay in the table.
    if (!colon) return;
    add_psymbol(std::string_view(p, colon - p), VAR_DOMAIN, LOC_CONST, false, 0, 0, lang, file);
    const char *comma = std::strchr(colon, ',');
    if (!comma) return;
    p = comma + 1;
  }
}

/// One "NAME:DESCRIPTOR..." stab of the symbol kinds.
void scan_stab_symbol(scan_state &s, const std::string &text, CORE_ADDR value,
                      partial_symtab *current, enum language lang) {
  objfile *file = s.file;
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return;
  std::string_view name(text.data(), colon);
  const char descriptor = colon + 1 < text.size() ? text[colon + 1] : '\0';
  // Only the 'T' and 't' cases read this pointer. There the descriptor character exists, so it
  // points at worst to the terminating null.
  const char *after = text.c_str() + colon + 2;
  switch (descriptor) {
  case 'S': {
    value += mdebug_data_offset(file);
    std::string transformed(name);
    zoxarch *arch = get_objfile_arch(file);
    if (zoxarch_static_transform_name_p(arch))
      transformed = zoxarch_static_transform_name(arch, transformed.c_str());
    add_psymbol(transformed, VAR_DOMAIN, LOC_STATIC, false, 0, value, lang, file);
    break;
  }
  case 'G':
    add_psymbol(name, VAR_DOMAIN, LOC_STATIC, true, 0, value + mdebug_data_offset(file), lang,
                file);
    break;
  case 'T':
    // A tag that is empty or a single space is anonymous and gets no symbol, but its enumerators
    // are still added below, since they can be looked up by their own names.
    if (name.size() >= 2 || (name.size() == 1 && name[0] != ' ')) {
      add_psymbol(name, STRUCT_DOMAIN, LOC_TYPEDEF, false, 0, 0, lang, file);
      // "Tt" defines a tag and a typedef at once: "node:Tt5=..." enters node in both STRUCT_DOMAIN
      // and VAR_DOMAIN.
      if (*after == 't') add_psymbol(name, VAR_DOMAIN, LOC_TYPEDEF, false, 0, 0, lang, file);
    }
    add_stab_enumerators(after, lang, file);
    break;
  case 't':
    if (!name.empty()) add_psymbol(name, VAR_DOMAIN, LOC_TYPEDEF, false, 0, 0, lang, file);
    add_stab_enumerators(after, lang, file);
    break;
  case 'c': add_psymbol(name, VAR_DOMAIN, LOC_CONST, false, value, 0, lang, file); break;
  case 'f':
  case 'F':
    // A null `current` means that no N_SO file name is in force. The function is entered all the
    // same, in the table being built.
    if (!current)
      complaint(&symfile_complaints,
                _("function `%s' appears to be defined outside of all compilation units"),
                c_str(name));
    add_psymbol(name, VAR_DOMAIN, LOC_BLOCK, descriptor == 'F', 0, value + mdebug_text_offset(file),
                lang, file);
    break;
  case 'V':
  case '(':
  case '-':
  case '#':
  case ':': break;
  default:
    // A digit straight after the colon is a type number, as in "i:1", which describes a variable
    // without a descriptor; nothing is kept for it.
    if (std::isdigit(static_cast<unsigned char>(descriptor))) break;
    complaint(&symfile_complaints, _("unknown symbol descriptor `%c'"), descriptor);
    break;
  }
}

/// The stab codes that name nothing a partial table keeps.
bool ignored_stab(int type) {
  // scan_stabs_file asks this only for codes without a case of their own, and complains about
  // those not listed. A new case there takes precedence over an entry here.
  static constexpr uint8_t ignored[] = {
      N_UNDF,         N_UNDF | N_EXT, N_ABS,    N_ABS | N_EXT,  N_TEXT,   N_INDR,
      N_INDR | N_EXT, N_FN_SEQ,       N_SETA,   N_SETA | N_EXT, N_SETT,   N_SETT | N_EXT,
      N_SETD,         N_SETD | N_EXT, N_SETB,   N_SETB | N_EXT, N_SETV,   N_FN,
      N_FNAME,        N_MAIN,         N_NSYMS,  N_OBJ,          N_OPT,    N_RSYM,
      N_SLINE,        N_DSLINE,       N_BSLINE, N_DEFD,         N_EHDECL, N_CATCH,
      N_SSYM,         N_ALIAS,        N_BINCL,  N_PSYM,         N_EINCL,  N_ENTRY,
      N_LBRAC,        N_EXCL,         N_BCOMM,  N_ECOMM,        N_ECOML,  N_NBTEXT,
      N_NBDATA,       N_NBBSS,        N_LENG};
  return std::find(std::begin(ignored), std::end(ignored), type) != std::end(ignored);
}

/// A file whose local symbols after its second ("@stabs") are stabs.
void scan_stabs_file(scan_state &s, int fd, partial_symtab *saved, enum language &lang,
                     std::vector<std::string> &includes) {
  mdebug_file &t = s.tables;
  objfile *file = s.file;
  zoxarch *arch = get_objfile_arch(file);
  partial_symtab *current = nullptr;
  const ecoff_fdr &fdr = t.fdrs[fd];
  // Symbols 0 and 1 are skipped; symbol 1 is the marker by which holds_stabs chose this scan.
  for (int64_t sdx = 2; sdx < fdr.csym; ++sdx) {
    poll_quit();
    std::optional<ecoff_sym> sym = t.local_symbol(fd, sdx);
    if (!sym) break;
    if (!ecoff_is_stab(sym->index)) {
      std::string_view name = t.local_name(fd, *sym);
      // A symbol that is no stab serves here only for minimal symbols and the table's address
      // range. The partial symbols come from the stabs, so adding one here as well would enter the
      // procedure twice.
      if (sym->st == stProc || sym->st == stStaticProc) {
        const CORE_ADDR value = sym->value + mdebug_text_offset(file);
        if (sym->st == stStaticProc)
          record_minimal_symbol(name, value, mst_file_text, scText, file);
        std::optional<int32_t> end_word = t.aux_word(fd, sym->index);
        // As in scan_native_file, the word is the index just past stEnd. A missing word, or one
        // not beyond sdx, leaves `last` empty and the range unchanged, here without a complaint.
        std::optional<ecoff_sym> last =
            end_word && *end_word > sdx ? t.local_symbol(fd, *end_word - 1) : std::nullopt;
        if (last && last->st == stEnd) {
          if (!t.relocatable && (saved->textlow == 0 || saved->textlow > value))
            saved->textlow = value;
          saved->texthigh = std::max(saved->texthigh, value + last->value);
        }
      } else if (sym->st == stStatic && !is_undefined_class(sym->sc) && sym->sc != scAbs) {
        if (is_data_class(sym->sc))
          record_minimal_symbol(name, sym->value + mdebug_data_offset(file), mst_file_data, scData,
                                file);
        else
          record_minimal_symbol(name, sym->value + mdebug_bss_offset(file), mst_file_bss, scBss,
                                file);
      }
      continue;
    }
    // The index of a stab symbol is its stab code plus STABS_SYMBOL_MARK.
    const int type = static_cast<int>(sym->index - STABS_SYMBOL_MARK);
    std::string text(t.local_name(fd, *sym));
    // A trailing backslash means that the string goes on in the next symbol: "s:T1=s8\" followed
    // by "a:1,0,32;;" is joined into one text. Moving sdx along keeps the continuation from being
    // scanned as a stab of its own.
    while (!text.empty() && text.back() == '\\' && sdx + 1 < fdr.csym) {
      text.pop_back();
      std::optional<ecoff_sym> next = t.local_symbol(fd, ++sdx);
      if (next) text += t.local_name(fd, *next);
    }
    const CORE_ADDR value = sym->value;
    switch (type) {
    case N_TEXT | N_EXT:
    // The offset is dropped in these cases; the effect of the call is its internal error when the
    // section index is not set.
    case 0xf1: mdebug_text_offset(file); break;
    case N_DATA:
    case N_DATA | N_EXT:
    case 0xf3: mdebug_data_offset(file); break;
    case N_BSS:
    case N_BSS | N_EXT:
    case 0x1d:
    case 0xf5: mdebug_bss_offset(file); break;
    case N_SO:
      mdebug_text_offset(file);
      current = nullptr;
      includes.clear();
      // An N_SO that is empty or ends in "/" names no source file, so `current` stays null until
      // one with a file name follows.
      if (!text.empty() && text.back() != '/') current = saved;
      break;
    case N_SOL: {
      // A name that suggests C does not change C++ back to C, so a C++ unit keeps its language
      // across such includes. `lang` belongs to the caller, and a change made here also reaches
      // the files scanned later.
      if (enum language deduced = deduce_language_from_filename(text);
          deduced != language_unknown && !(deduced == language_c && lang == language_cplus))
        lang = deduced;
      // The unit itself and names already listed are passed over, so returning to a file after an
      // include does not make a second table for it.
      if ((current && text == current->filename) ||
          std::find(includes.begin(), includes.end(), text) != includes.end())
        break;
      includes.push_back(text);
      break;
    }
    case N_ENDM:
      if (current && zoxarch_sofun_address_maybe_missing(arch)) {
        current = nullptr;
        includes.clear();
      }
      break;
    case N_RBRAC: saved->texthigh = std::max(saved->texthigh, value); break;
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
    case N_NBLCS: scan_stab_symbol(s, text, value, current, lang); break;
    default:
      if (type > 0xfe || !ignored_stab(type))
        complaint(&symfile_complaints, _("unknown symbol type %s"), hex_string(type));
      break;
    }
  }
}

/// Include files get tables of their own that lead to the unit's.
void add_include_psymtabs(objfile *file, partial_symtab *pst,
                          const std::vector<std::string> &includes) {
  for (const std::string &name : includes) {
    // An include table holds no symbols of its own here. Its single dependency is the unit and it
    // shares the unit's read hook. No mdebug_pst_private is set for it, so code reached through
    // the hook cannot count on finding one.
    partial_symtab *include = allocate_psymtab(obsavestring(name, file->objfile_obstack), file);
    include->section_offsets = pst->section_offsets;
    include->dependencies =
        static_cast<partial_symtab **>(file->objfile_obstack.allocate(sizeof(partial_symtab *)));
    include->dependencies[0] = pst;
    include->number_of_dependencies = 1;
    include->read_symtab = pst->read_symtab;
  }
}

/// Whether the file's local symbols are stabs, which this reader leaves to the stabs reader.
bool holds_stabs(const mdebug_file &t, int fd) {
  // The marker is the second local symbol, so a file with fewer than two cannot hold stabs.
  if (t.fdrs[fd].csym < 2) return false;
  std::optional<ecoff_sym> second = t.local_symbol(fd, 1);
  return second && t.local_name(fd, *second) == STABS_SYMBOL;
}

// Builds the table of one file: opens it at the current ends of the two symbol lists, lets one of
// the two scans fill it, then counts and sorts what was added. `language` is carried from file to
// file, so a file whose language cannot be deduced takes that of the file before it.
partial_symtab *make_psymtab(scan_state &s, int fd, enum language &language) {
  mdebug_file &t = s.tables;
  objfile *file = s.file;
  const ecoff_fdr &fdr = t.fdrs[fd];
  CORE_ADDR textlow = 0;
  // A file without procedure descriptors starts with textlow 0, the "not set" value that the scans
  // replace with the first procedure's address.
  if (fdr.cpd != 0) {
    textlow = fdr.adr;
    if (t.relocatable || fdr.adr != 0) textlow += mdebug_text_offset(file);
  }
  const char *name = obsavestring(t.file_name(fd), file->objfile_obstack);
  partial_symtab *pst =
      start_psymtab_common(file, file->section_offsets.data(), name, textlow,
                           file->global_psymbols.next(), file->static_psymbols.next());
  if ((fdr.lang & 0x1f) == ecoff_lang_cplus) {
    language = language_cplus;
  } else if (enum language deduced = deduce_language_from_filename(name);
             deduced != language_unknown) {
    language = deduced;
  }
  // The private data points into the tables, so these must outlive the partial table. The language
  // is stored before the scan, and a later N_SOL does not alter this record.
  pst->read_symtab_private = file->objfile_obstack.make<mdebug_pst_private>(
      mdebug_pst_private{.tables = &t, .file_index = fd, .language = language});
  pst->read_symtab = mdebug_psymtab_to_symtab;
  // The range starts out empty, and the scans widen it with std::max.
  pst->texthigh = pst->textlow;
  std::vector<std::string> includes;
  if (holds_stabs(t, fd)) {
    // This setting is global and is set anew for each file before its scan, as one objfile may mix
    // files of stabs with files of native symbols.
    processing_yrc_compilation = 2;
    scan_stabs_file(s, fd, pst, language, includes);
  } else {
    processing_yrc_compilation = 0;
    scan_native_file(s, fd, pst, language);
  }
  // The counts are the distance the lists have grown since the table was opened. No symbol of
  // another table may be added in between, or it would be counted here.
  pst->n_global_syms = file->global_psymbols.next() - pst->globals_offset;
  pst->n_static_syms = file->static_psymbols.next() - pst->statics_offset;
  sort_pst_symbols(pst);
  add_include_psymtabs(file, pst, includes);
  return pst;
}

// Looks for an earlier table that `pst` overlaps at its upper end. With one at 0x100 to 0x200, a
// new table at 0x180 to 0x300 sets the flag, while one lying wholly inside does not. Tables with
// textlow 0 are not compared, and once the flag is set the walk is skipped.
void mark_if_reordered(objfile *file, const partial_symtab *pst) {
  if (pst->textlow == 0 || (file->flags & OBJF_REORDERED)) return;
  for (partial_symtab *p = file->psymtabs; p; p = p->next) {
    if (p != pst && p->textlow <= pst->textlow && pst->textlow < p->texthigh &&
        p->texthigh < pst->texthigh) {
      file->flags |= OBJF_REORDERED;
      return;
    }
  }
}

// Needs the tables of all files to exist, since a file may depend on one that comes after it.
void add_dependencies(scan_state &s, const std::vector<partial_symtab *> &of_file) {
  mdebug_file &t = s.tables;
  for (int fd = 0; fd < t.file_count(); ++fd) {
    partial_symtab *pst = of_file[fd];
    const ecoff_fdr &fdr = t.fdrs[fd];
    // Entry 0 of the relative file table is not read, so a count of 1 gives no dependencies and a
    // count of 3 gives those in entries 1 and 2.
    if (!pst || fdr.crfd <= 1) continue;
    std::vector<partial_symtab *> dependencies;
    for (int64_t rf = 1; rf < fdr.crfd; ++rf) {
      auto record = table_record(t.info.external_rfd, fdr.rfdBase + rf, t.swap->size_rfd);
      if (!record) {
        // The count claims more than the table holds; the rest lie beyond it too.
        complaint(&symfile_complaints, _("bad file number %ld"), -1L);
        break;
      }
      const int64_t other = t.swap->rfd_in(t.handle, *record);
      if (other < 0 || other >= t.file_count()) {
        complaint(&symfile_complaints, _("bad file number %ld"), static_cast<long>(other));
        continue;
      }
      // Files without local symbols have no table, and a file must not depend on itself.
      if (other != fd && of_file[other]) dependencies.push_back(of_file[other]);
    }
    if (dependencies.empty()) continue;
    // The vector ends with this pass of the loop, so the pointers are copied to the obstack, where
    // they last as long as the objfile's other symbol data.
    auto **copy = static_cast<partial_symtab **>(
        s.file->objfile_obstack.allocate(sizeof(partial_symtab *) * dependencies.size()));
    std::copy(dependencies.begin(), dependencies.end(), copy);
    pst->dependencies = copy;
    pst->number_of_dependencies = static_cast<int>(dependencies.size());
  }
}

void parse_partial_symbols(scan_state &s) {
  mdebug_file &t = s.tables;
  objfile *file = s.file;
  quv_section *text = quv_get_section_by_name(file->oquv, ".text");
  // Set before any file is scanned, because make_psymtab and both scans consult it when they work
  // out textlow.
  t.relocatable = text && (text->flags & SEC_RELOC);
  count_externals(s);
  for (const ecoff_ext &ext : t.externals) {
    // The same tests as in count_externals, which has already complained about the externals that
    // fail them.
    if (ext.ifd >= -1 && ext.ifd < t.file_count() && ext.asym.iss >= 0 &&
        ext.asym.iss < t.info.symbolic_header.issExtMax)
      external_minimal_symbol(s, ext);
  }
  std::vector<partial_symtab *> of_file(t.file_count());
  enum language language = language_c;
  for (int fd = 0; fd < t.file_count(); ++fd) {
    // A file without local symbols leaves a null entry in of_file. Its externals can still yield
    // minimal symbols above, but they enter no partial table.
    if (t.fdrs[fd].csym == 0) continue;
    of_file[fd] = make_psymtab(s, fd, language);
    mark_if_reordered(file, of_file[fd]);
  }
  add_dependencies(s, of_file);
}

}  // namespace

void mdebug_build_psymtabs(objfile *file, const ecoff_debug_swap &swap, ecoff_debug_info info) {
  // Tables from an earlier read are dropped first, since the loops below and in count_externals
  // append to vectors that must start out empty.
  objfile_data(file).erase<mdebug_file>();
  mdebug_file &tables = objfile_data(file).obtain<mdebug_file>();
  tables.handle = file->oquv;
  // Only the address is kept, so `swap` must live as long as the tables do.
  tables.swap = &swap;
  tables.info = std::move(info);
  // Taken from tables.info, because the parameter was moved from above.
  const ecoff_hdr &hdr = tables.info.symbolic_header;
  for (int64_t i = 0; i < hdr.ifdMax; ++i) {
    auto record = table_record(tables.info.external_fdr, i, swap.size_fdr);
    // If the header claims more files than the table holds, the list ends here. file_count() then
    // gives the number really read, and file indexes are checked against that.
    if (!record) break;
    tables.fdrs.push_back(swap.fdr_in(file->oquv, *record));
  }
  tables.pending.resize(tables.fdrs.size());
  buildsym_new_init();
  // Externals give minimal symbols unless this is an ELF file with an ".mdebug" section, whose own
  // symbol table supplies them. Static procedures and data found in the local symbols are recorded
  // in either case.
  const bool elf_symbols = quv_get_section_by_name(file->oquv, ".mdebug") != nullptr &&
                           quv_get_flavour(file->oquv) == quv_target_elf_flavour;
  scan_state s{file, tables, !elf_symbols};
  parse_partial_symbols(s);
}

// The collection of minimal symbols spans the whole scan: `reader` is made before anything is
// recorded, and install_minimal_symbols runs after the last record. A failed read throws before
// mdebug_build_psymtabs is reached, so tables that the objfile already had stay as they were.
void elfmdebug_build_psymtabs(objfile *file, const ecoff_debug_swap &swap, quv_section *section) {
  minimal_symbol_reader reader;
  ecoff_debug_info info;
  if (!swap.read_debug_info(file->oquv, section, info))
    error(_("Error reading ECOFF debugging information: %s"), quv_errmsg(quv_get_error()));
  mdebug_build_psymtabs(file, swap, std::move(info));
  install_minimal_symbols(file);
}
