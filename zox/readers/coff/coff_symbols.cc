// Reading a COFF symbol table: source files from C_FILE symbols, functions from their symbol and
// its ".bf"/".ef" pair, blocks from ".bb"/".eb", and a symbol with a type for every entry that
// carries debugging information.

#include "zox/readers/coff/coff_symbols.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "pallum/files.h"
#include "pallum/text.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/readers/complaints.h"
#include "zox/symtab/block.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

constexpr int N_ABS = -1;
constexpr int N_DEBUG = -2;
constexpr int C_LABEL = 6;

int coff_reg_to_regnum(symbol *sym, zoxarch *arch) {
  return zoxarch_sdb_reg_to_regnum(arch, static_cast<int>(sym->ginfo.value.ivalue));
}
const symbol_register_ops coff_register_funcs = {.register_number = coff_reg_to_regnum};

/// One symbol as the reader sees it.
struct coff_symbol {
  std::string name;
  int64_t symnum = 0;
  coff_syment raw;
  coff_auxent aux;
};

struct coff_reader {
  objfile *file;
  const coff_symbol_source &source;
  coff_type_fields fields = source.type_fields();
  std::vector<type *> type_vector = std::vector<type *>(160);
  std::string filestring;
  int64_t next_file_symnum = -1;
  bool in_source_file = false;
  CORE_ADDR source_start = 0, source_end = 0;
  coff_symbol function;  ///< The function whose ".bf" comes next.
  CORE_ADDR function_address = 0;
  int first_line = 0;
  CORE_ADDR first_line_address = 0;
  int depth = 0;  ///< Of types read within types, which a damaged table could make endless.
  /// Typedefs of pointers to empty structures, by name, completed from another unit's.
  std::vector<symbol *> opaque_type_chain[127];

  CORE_ADDR text_offset() const {
    if (file->sect_index_text < 0)
      internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
    return file->section_offsets[file->sect_index_text];
  }
  bool is_function(unsigned type_word) const {
    return ((type_word & fields.derived_mask) >> fields.base_shift) == DT_FCN;
  }
  unsigned decref(unsigned type_word) const {
    return ((type_word >> fields.derived_shift) & ~fields.base_mask) |
           (type_word & fields.base_mask);
  }
  std::string_view plain_name(const coff_symbol &cs) const {
    std::string_view name = cs.name;
    if (source.leading_char() && !name.empty() && name[0] == source.leading_char())
      name.remove_prefix(1);
    return name;
  }

  type *alloc_type(int64_t index);
  type *decode_type(coff_symbol &cs, unsigned type_word, coff_auxent &aux);
  type *decode_base_type(coff_symbol &cs, unsigned base, coff_auxent &aux);
  type *read_struct_type(int64_t index, int64_t first, unsigned length, int64_t last);
  type *read_enum_type(int64_t index, int64_t first, unsigned length, int64_t last);
  symbol *process_symbol(coff_symbol &cs, coff_auxent &aux);
  bool read_one(int64_t symnum, coff_symbol &cs);
  void start(std::string_view name) {
    start_symtab(name, nullptr, 0);
    record_debugformat("COFF");
  }
  void complete(std::string_view name, CORE_ADDR start_addr, CORE_ADDR size) {
    last_source_file = obsavestring(name, file->objfile_obstack);
    last_source_start_addr = source_start = start_addr;
    source_end = start_addr + size;
  }
  void end() {
    end_symtab(source_end, file, file->sect_index_text);
    last_source_file = nullptr;
  }
  void enter_lines(int64_t symnum, int last_line);
  void minimal_symbol_of(coff_symbol &cs);
  void patch_opaque_types();
  void run();
};

/// A typedef of a pointer to an empty structure takes the structure of another unit's typedef of
/// the same name.
void coff_reader::patch_opaque_types() {
  for (symtab *s = file->symtabs; s; s = s->next) {
    if (!s->primary) continue;
    for (symbol *complete : block_symbols(s->blockvector->static_block()->dict)) {
      if (complete->domain != VAR_DOMAIN || complete->aclass != LOC_TYPEDEF ||
          complete->type->code() != TYPE_CODE_PTR || complete->type->target_type()->length == 0)
        continue;
      type *target = complete->type->target_type();
      std::vector<symbol *> &bucket = opaque_type_chain[hashname(complete->ginfo.name)];
      std::erase_if(bucket, [&](symbol *opaque) {
        if (std::strcmp(opaque->ginfo.name, complete->ginfo.name) != 0) return false;
        type *empty = opaque->type->target_type();
        empty->length = target->length;
        std::span<field> copy = allocate_fields(empty, target->nfields());
        std::copy(target->fields().begin(), target->fields().end(), copy.begin());
        if (target->name()) empty->main->name = obsavestring(target->name(), file->objfile_obstack);
        return true;
      });
    }
  }
}

bool coff_reader::read_one(int64_t symnum, coff_symbol &cs) {
  cs = {};
  cs.symnum = symnum;
  return source.read_symbol(symnum, cs.raw, cs.name, cs.aux);
}

type *coff_reader::alloc_type(int64_t index) {
  if (index < 0) return objfile_type(file)->ot_int;
  if (static_cast<size_t>(index) >= type_vector.size()) {
    size_t length = type_vector.size() * 2;
    if (static_cast<size_t>(index) >= length) length = static_cast<size_t>(index) * 2;
    type_vector.resize(length);
  }
  type *&slot = type_vector[index];
  if (!slot) slot = ::alloc_type(file);
  return slot;
}

type *coff_reader::read_struct_type(int64_t index, int64_t first, unsigned length, int64_t last) {
  type *t = alloc_type(index);
  t->main->code = TYPE_CODE_STRUCT;
  t->length = length;
  std::vector<field> members;
  coff_symbol member;
  for (int64_t n = first; n < last && n < source.symbol_count();) {
    if (!read_one(n, member)) break;
    n += 1 + member.raw.n_numaux;
    if (member.raw.n_sclass == C_EOS) break;
    if (member.raw.n_sclass != C_MOS && member.raw.n_sclass != C_MOU &&
        member.raw.n_sclass != C_FIELD)
      continue;
    field f{};
    f.name = obsavestring(plain_name(member), file->objfile_obstack);
    f.type = decode_type(member, member.raw.n_type, member.aux);
    if (member.raw.n_sclass == C_FIELD) {
      f.bitpos = static_cast<int>(member.raw.n_value);
      f.bitsize = member.aux.x_size;
    } else {
      f.bitpos = static_cast<int>(8 * member.raw.n_value);
    }
    members.push_back(f);
  }
  std::span<field> stored = allocate_fields(t, members.size());
  std::copy(members.begin(), members.end(), stored.begin());
  return t;
}

type *coff_reader::read_enum_type(int64_t index, int64_t first, unsigned length, int64_t last) {
  type *t = alloc_type(index);
  std::vector<field> members;
  bool negative = false;
  coff_symbol member;
  for (int64_t n = first; n < last && n < source.symbol_count();) {
    if (!read_one(n, member)) break;
    n += 1 + member.raw.n_numaux;
    if (member.raw.n_sclass == C_EOS) break;
    if (member.raw.n_sclass != C_MOE) continue;
    symbol *constant = file->objfile_obstack.make<symbol>();
    symbol_set_names(constant->ginfo, plain_name(member), true, file);
    constant->domain = VAR_DOMAIN;
    constant->aclass = LOC_CONST;
    constant->type = t;
    constant->ginfo.value.ivalue = static_cast<int32_t>(member.raw.n_value);
    add_symbol_to_list(constant, within_function ? &local_symbols : &file_symbols);
    field f{};
    f.name = constant->ginfo.name;
    f.type = t;
    f.bitpos = static_cast<int>(constant->ginfo.value.ivalue);
    negative |= constant->ginfo.value.ivalue < 0;
    members.push_back(f);
  }
  t->main->code = TYPE_CODE_ENUM;
  t->length = length > 0 ? length : zoxarch_int_bit(get_objfile_arch(file)) / 8;
  std::span<field> stored = allocate_fields(t, members.size());
  std::copy(members.begin(), members.end(), stored.begin());
  t->set(TYPE_FLAG_UNSIGNED, !negative);
  return t;
}

type *coff_reader::decode_base_type(coff_symbol &cs, unsigned base, coff_auxent &aux) {
  const objfile_type_set *ot = objfile_type(file);
  const int long_bits = zoxarch_long_bit(get_objfile_arch(file));
  const bool wide_field = cs.raw.n_sclass == C_FIELD && static_cast<int>(aux.x_size) > long_bits;
  switch (base) {
  case T_NULL:
  case T_VOID: return ot->ot_void;
  case T_CHAR: return ot->ot_char;
  case T_SHORT: return ot->ot_short;
  case T_INT: return ot->ot_int;
  case T_LONG: return wide_field ? ot->ot_long_long : ot->ot_long;
  case T_FLOAT: return ot->ot_float;
  case T_DOUBLE: return ot->ot_double;
  case T_LNGDBL: return ot->ot_long_double;
  case T_UCHAR: return ot->ot_unsigned_char;
  case T_USHORT: return ot->ot_unsigned_short;
  case T_UINT: return ot->ot_unsigned_int;
  case T_ULONG: return wide_field ? ot->ot_unsigned_long_long : ot->ot_unsigned_long;
  case T_STRUCT:
  case T_UNION: {
    type *t;
    if (cs.raw.n_numaux == 1) {
      t = read_struct_type(cs.symnum, cs.symnum + 1 + cs.raw.n_numaux, aux.x_size, aux.x_endndx);
    } else {
      t = alloc_type(cs.symnum);
      t->main->name = t->main->tagname = nullptr;
      t->length = 0;
      t->main->set_fields({});
    }
    t->main->code = base == T_STRUCT ? TYPE_CODE_STRUCT : TYPE_CODE_UNION;
    return t;
  }
  case T_ENUM:
    if (cs.raw.n_numaux != 1) {
      type *t = alloc_type(cs.symnum);
      t->main->code = TYPE_CODE_ENUM;
      t->main->name = t->main->tagname = nullptr;
      t->length = 0;
      t->main->set_fields({});
      return t;
    }
    return read_enum_type(cs.symnum, cs.symnum + 1 + cs.raw.n_numaux, aux.x_size, aux.x_endndx);
  default:
    complaint(&symfile_complaints, _("Unexpected type for symbol %s"), cs.name.c_str());
    return ot->ot_void;
  }
}

type *coff_reader::decode_type(coff_symbol &cs, unsigned type_word, coff_auxent &aux) {
  constexpr int max_depth = 64;
  if (depth >= max_depth) {
    complaint(&symfile_complaints, _("Unexpected type for symbol %s"), cs.name.c_str());
    return objfile_type(file)->ot_void;
  }
  ++depth;
  struct depth_release {
    int &depth;
    ~depth_release() { --depth; }
  } release{depth};
  if (type_word & ~fields.base_mask) {
    const unsigned derived = (type_word & fields.derived_mask) >> fields.base_shift;
    const unsigned rest = decref(type_word);
    if (derived == DT_PTR) return lookup_pointer_type(decode_type(cs, rest, aux));
    if (derived == DT_FCN) return lookup_function_type(decode_type(cs, rest, aux));
    if (derived == DT_ARY) {
      if (aux.x_tagndx == 0) cs.raw.n_numaux = 0;  // the entry describes the array
      const unsigned n = aux.x_dimen[0];
      for (int i = 0; i < coff_array_dimensions - 1 && aux.x_dimen[i]; ++i)
        aux.x_dimen[i] = aux.x_dimen[i + 1];
      aux.x_dimen[coff_array_dimensions - 1] = 0;
      type *element = decode_type(cs, rest, aux);
      type *range =
          create_range_type(nullptr, objfile_type(file)->ot_int, 0, static_cast<LONGEST>(n) - 1);
      return create_array_type(nullptr, element, range);
    }
  }
  if (cs.raw.n_numaux > 0 && aux.x_tagndx != 0) {
    const uint8_t sclass = cs.raw.n_sclass;
    if (sclass != C_STRTAG && sclass != C_UNTAG && sclass != C_ENTAG && aux.x_tagndx >= 0)
      return alloc_type(aux.x_tagndx);
    complaint(&symfile_complaints, _("Symbol table entry for %s has bad tagndx value"),
              cs.name.c_str());
  }
  return decode_base_type(cs, type_word & fields.base_mask, aux);
}

symbol *coff_reader::process_symbol(coff_symbol &cs, coff_auxent &aux) {
  symbol *sym = file->objfile_obstack.make<symbol>();
  sym->ginfo.language = current_subfile ? current_subfile->language : language_c;
  symbol_set_names(sym->ginfo, plain_name(cs), true, file);
  sym->ginfo.value.ivalue = static_cast<LONGEST>(cs.raw.n_value);
  sym->domain = VAR_DOMAIN;
  const int section = source.section_index(cs.raw.n_scnum);
  sym->ginfo.section = section >= 0 ? section : file->sect_index_text;
  const uint8_t sclass = cs.raw.n_sclass;
  const bool external = coff_external_class(sclass);
  const bool file_static = coff_static_class(sclass);
  if (is_function(cs.raw.n_type)) {
    sym->ginfo.value.address = cs.raw.n_value + text_offset();
    coff_auxent return_aux = aux;
    if (aux.x_tagndx == 0) return_aux = {};
    coff_symbol returned = cs;
    if (aux.x_tagndx == 0) returned.raw.n_numaux = 0;
    sym->type = lookup_function_type(decode_type(returned, decref(cs.raw.n_type), return_aux));
    sym->aclass = LOC_BLOCK;
    if (file_static) add_symbol_to_list(sym, &file_symbols);
    if (external) add_symbol_to_list(sym, &global_symbols);
    return sym;
  }
  sym->type = decode_type(cs, cs.raw.n_type, aux);
  switch (sclass) {
  case C_AUTO:
    sym->aclass = LOC_LOCAL;
    add_symbol_to_list(sym, &local_symbols);
    break;
  case C_EXT:
  case C_THUMBEXT:
  case C_THUMBEXTFUNC:
    sym->aclass = LOC_STATIC;
    sym->ginfo.value.address = cs.raw.n_value + text_offset();
    add_symbol_to_list(sym, &global_symbols);
    break;
  case C_STAT:
  case C_THUMBSTAT:
  case C_THUMBSTATFUNC:
    sym->aclass = LOC_STATIC;
    sym->ginfo.value.address = cs.raw.n_value + text_offset();
    add_symbol_to_list(sym, within_function ? &local_symbols : &file_symbols);
    break;
  case C_REG:
    sym->aclass = LOC_REGISTER;
    sym->set_register_ops(&coff_register_funcs);
    add_symbol_to_list(sym, &local_symbols);
    break;
  case C_ARG:
    sym->aclass = LOC_ARG;
    sym->is_argument = true;
    add_symbol_to_list(sym, &local_symbols);
    break;
  case C_REGPARM:
    sym->aclass = LOC_REGISTER;
    sym->set_register_ops(&coff_register_funcs);
    sym->is_argument = true;
    add_symbol_to_list(sym, &local_symbols);
    break;
  case C_TPDEF:
    sym->aclass = LOC_TYPEDEF;
    if (!sym->type->name() && sym->type->code() != TYPE_CODE_PTR &&
        sym->type->code() != TYPE_CODE_FUNC)
      sym->type->main->name = sym->ginfo.name;
    if (sym->type->code() == TYPE_CODE_PTR && sym->type->target_type()->length == 0 &&
        sym->type->target_type()->code() != TYPE_CODE_UNDEF)
      opaque_type_chain[hashname(sym->ginfo.name)].push_back(sym);
    add_symbol_to_list(sym, &file_symbols);
    break;
  case C_STRTAG:
  case C_UNTAG:
  case C_ENTAG:
    sym->aclass = LOC_TYPEDEF;
    sym->domain = STRUCT_DOMAIN;
    if (!sym->type->tagname() && !cs.name.starts_with('~') && !cs.name.starts_with('.'))
      sym->type->main->tagname = sym->ginfo.name;
    add_symbol_to_list(sym, &file_symbols);
    break;
  default: break;
  }
  return sym;
}

void coff_reader::enter_lines(int64_t symnum, int last_line) {
  zoxarch *arch = get_objfile_arch(file);
  std::vector<coff_line_number> lines = source.lines_of(symnum);
  for (size_t i = 1; i < lines.size(); ++i) {
    const coff_line_number &entry = lines[i];
    if (entry.line == 0 || static_cast<int>(entry.line) > last_line) break;
    record_line(current_subfile, first_line - 1 + static_cast<int>(entry.line),
                zoxarch_addr_bits_remove(arch, entry.offset + text_offset()));
  }
}

void coff_reader::minimal_symbol_of(coff_symbol &cs) {
  const uint8_t sclass = cs.raw.n_sclass;
  const bool external = coff_external_class(sclass);
  CORE_ADDR value = cs.raw.n_value;
  minimal_symbol_type kind;
  int section = -1;
  if (cs.raw.n_scnum == 0) {
    // A common symbol, whose address only the target knows; it is relocated already.
    CORE_ADDR address = 0;
    if (!current_target.to_lookup_symbol || current_target.to_lookup_symbol(cs.name, &address) != 0)
      return;
    value = address;
    kind = sclass == C_EXT || sclass == C_THUMBEXT ? mst_bss : mst_file_bss;
    section = -2;
  } else if (cs.raw.n_scnum == N_ABS) {
    kind = mst_abs;
  } else {
    section = source.section_index(cs.raw.n_scnum);
    if (section < 0) internal_error(__FILE__, __LINE__, "Section index is uninitialized");
    if (external || (sclass == C_STAT && source.pe_image()))
      value += file->section_offsets[section];
    switch (source.section_kind(cs.raw.n_scnum)) {
    case coff_section_kind::code:
      kind = external ? mst_text : mst_file_text;
      value = zoxarch_smash_text_address(get_objfile_arch(file), value);
      break;
    case coff_section_kind::data:
      kind = sclass == C_EXT || sclass == C_THUMBEXT ? mst_data : mst_file_data;
      break;
    case coff_section_kind::bss: kind = external ? mst_bss : mst_file_bss; break;
    default: kind = mst_unknown; break;
    }
  }
  minimal_symbol *made = nullptr;
  if (!cs.name.starts_with('@'))
    made = prim_record_minimal_symbol_and_info(cs.name, value, kind, section, nullptr, file);
  if (made) zoxarch_coff_make_msymbol_special(get_objfile_arch(file), sclass, made);
  if (cs.raw.n_type != 0) {
    symbol *sym = process_symbol(cs, cs.aux);
    if (cs.raw.n_scnum != N_ABS) sym->ginfo.value.address = value;
    sym->ginfo.section = section;
  }
}

bool compiler_label(std::string_view name) {
  for (std::string_view prefix : {"LI%", "LF%", "LC%", "LP%", "LPB%", "LBB%", "LBE%", "LPBX%"})
    if (name.starts_with(prefix)) return true;
  return false;
}

void coff_reader::run() {
  start("");
  const int64_t count = source.symbol_count();
  int block_depth = 0;
  coff_symbol cs;
  for (int64_t symnum = 0; symnum < count;) {
    poll_quit();
    if (!read_one(symnum, cs)) error(_("%s: error reading symbols"), file->name.c_str());
    symnum += 1 + cs.raw.n_numaux;
    const uint8_t sclass = cs.raw.n_sclass;

    if (cs.symnum == next_file_symnum && sclass != C_FILE) {
      if (last_source_file) end();
      start("_globals_");
      current_subfile->language = language_minimal;
      complete("_globals_", 0, 0);
    }
    if (!last_source_file && cs.raw.n_type != 0 && cs.raw.n_scnum == N_DEBUG)
      complete(filestring, 0, 0);

    if (is_function(cs.raw.n_type) && sclass != C_TPDEF) {
      const int section = source.section_index(cs.raw.n_scnum);
      prim_record_minimal_symbol_and_info(cs.name, cs.raw.n_value + text_offset(), mst_text,
                                          section, nullptr, file);
      function = cs;
      function_address = cs.raw.n_value + text_offset();
      continue;
    }

    switch (sclass) {
    case C_EFCN:
    case C_EXTDEF:
    case C_ULABEL:
    case C_USTATIC:
    case C_LINE:
    case C_ALIAS:
    case C_HIDDEN:
      complaint(&symfile_complaints, _("Bad n_sclass for symbol %s"), cs.name.c_str());
      break;
    case C_FILE: {
      next_file_symnum = static_cast<int64_t>(cs.raw.n_value);
      std::string name = cs.raw.n_numaux > 0 ? source.file_name(cs.symnum) : "";
      filestring = std::string(lbasename(name.c_str()));
      in_source_file = true;
      if (last_source_file) {
        end();
        start(filestring);
      }
      break;
    }
    case C_LABEL:
      if (within_function) break;
      [[fallthrough]];
    case C_STAT:
    case C_THUMBLABEL:
    case C_THUMBSTAT:
    case C_THUMBSTATFUNC:
      if (cs.name.starts_with('.')) {
        if (cs.name == ".text" && in_source_file) {
          complete(filestring, cs.raw.n_value + text_offset(), cs.aux.x_size);
          in_source_file = false;
        }
        break;
      }
      if (cs.raw.n_type == 0 && compiler_label(cs.name)) break;
      [[fallthrough]];
    case C_EXT:
    case C_THUMBEXT:
    case C_THUMBEXTFUNC: minimal_symbol_of(cs); break;
    case C_FCN:
      if (cs.name == ".bf") {
        within_function = true;
        if (cs.raw.n_numaux != 1)
          complaint(&symfile_complaints, _("`.bf' symbol %d has no aux entry"),
                    static_cast<int>(cs.symnum));
        first_line = static_cast<int>(cs.aux.x_lnno);
        first_line_address = cs.raw.n_value;
        context_stack *context = push_context(0, function_address);
        context->name = process_symbol(function, function.aux);
      } else if (cs.name == ".ef") {
        if (!within_function) error(_("Bad coff function information."));
        if (context_stack_depth <= 0) {
          complaint(&symfile_complaints,
                    _("`.ef' symbol without matching `.bf' symbol ignored starting at symnum %d"),
                    static_cast<int>(cs.symnum));
          within_function = false;
          break;
        }
        context_stack *context = pop_context();
        if (context_stack_depth > 0) {
          complaint(&symfile_complaints, _("Unmatched .ef symbol(s) ignored starting at symnum %d"),
                    static_cast<int>(cs.symnum));
          within_function = false;
          break;
        }
        int last_line = INT_MAX;
        if (cs.raw.n_numaux == 1)
          last_line = static_cast<int>(cs.aux.x_lnno);
        else
          complaint(&symfile_complaints, _("`.ef' symbol %d has no aux entry"),
                    static_cast<int>(cs.symnum));
        if (last_line == 1)
          record_line(
              current_subfile, first_line,
              zoxarch_addr_bits_remove(get_objfile_arch(file), first_line_address + text_offset()));
        else
          enter_lines(function.symnum, last_line);
        finish_block(context->name, &local_symbols, context->old_blocks, context->start_addr,
                     context->start_addr + function.aux.x_fsize, file);
        local_symbols = context->locals;
        within_function = false;
      }
      break;
    case C_BLOCK:
      if (cs.name == ".bb") {
        push_context(++block_depth, cs.raw.n_value + text_offset());
      } else if (cs.name == ".eb") {
        if (context_stack_depth <= 0) {
          complaint(&symfile_complaints,
                    _("`.eb' symbol without matching `.bb' symbol ignored starting at symnum %d"),
                    static_cast<int>(cs.symnum));
          break;
        }
        context_stack *context = pop_context();
        if (block_depth-- != context->depth) {
          complaint(&symfile_complaints, _("Mismatched .eb symbol ignored starting at symnum %d"),
                    static_cast<int>(cs.symnum));
          break;
        }
        if (local_symbols && context_stack_depth > 0)
          finish_block(nullptr, &local_symbols, context->old_blocks, context->start_addr,
                       cs.raw.n_value + text_offset(), file);
        local_symbols = context->locals;
      }
      break;
    default: process_symbol(cs, cs.aux); break;
    }
  }
  if (last_source_file) end();
  patch_opaque_types();
}

}  // namespace

void coff_read_symbols(objfile *file, const coff_symbol_source &source) {
  minimal_symbol_reader reader;
  buildsym_init();
  struct pendings_release {
    ~pendings_release() {
      really_free_pendings();
      current_objfile = nullptr;
    }
  } release;
  current_objfile = file;
  last_source_file = nullptr;
  coff_reader run{file, source};
  run.run();
  install_minimal_symbols(file);
}
