// Turning stabs into symbols, and the global symbols and common blocks that wait for addresses.

#include <cstdlib>
#include <cstring>

#include "formats/stab.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/readers/complaints.h"
#include "zox/readers/stabs/global_fixups.h"
#include "zox/readers/stabs/stabs_state.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symtab.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

// The symbol keeps the register number as the stab gave it, and this function maps it for the
// architecture. A mapped number at or above the count of raw plus pseudo registers draws a
// complaint and becomes the stack pointer's number, so the caller still gets a register that
// exists.
int stab_reg_to_regnum(symbol *sym, zoxarch *arch) {
  int regnum = zoxarch_stab_reg_to_regnum(arch, static_cast<int>(sym->ginfo.value.ivalue));
  int total = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  if (regnum >= total) {
    complaint(&symfile_complaints, _("register number %d too large (max %d) in symbol %s"), regnum,
              total - 1, symbol_print_name(sym));
    regnum = zoxarch_sp_regnum(arch);
  }
  return regnum;
}

// Shared by every register-class symbol that define_symbol makes; the conversion is left until the
// register is asked for, which is why those symbols store the stab's own number.
const symbol_register_ops stab_register_funcs = {.register_number = stab_reg_to_regnum};

// The mask drops the external bit and the high stab bits and leaves the section part of the type:
// N_FUN (0x24) gives 4, text, and N_STSYM (0x26) gives 6, data. Types without a section part, such
// as N_GSYM (0x20) or N_LSYM (0x80), give -1.
int section_index_of(int stab_type, objfile *file) {
  switch (stab_type & 0x1e) {
  case 4:
    if (file->sect_index_text < 0)
      internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
    return file->sect_index_text;
  case 6:
    if (file->sect_index_data < 0)
      internal_error(__FILE__, __LINE__, "sect_index_data not initialized");
    return file->sect_index_data;
  case 8: return file->sect_index_bss;
  default: return -1;
  }
}

/// The ':' that ends the name: past any "::" of a qualified name; null when there is none.
const char *name_end(const char *text) {
  const char *from = text;
  // Objective-C method names such as "-[Shape moveTo:]" have colons of their own, so the search
  // for the ending colon starts at the closing bracket.
  if (*text == '-' || *text == '+') {
    if (text[1] != '[' || !std::strchr(text, ']')) {
      error(_("invalid symbol name \"%s\""), text);
    }
    from = std::strchr(text, ']');
  }
  // For "A::b:F1" the first colon found begins "::", so the search resumes at "b" and stops at the
  // colon before "F1".
  const char *colon = std::strchr(from, ':');
  while (colon && colon[1] == ':') colon = std::strchr(colon + 2, ':');
  return colon;
}

/// Reads the parameter types of a prototype ";T;T;...;0" after the function's type.
void read_prototype(stab_cursor &cursor, type *function, objfile *file) {
  if (*cursor != ';') return;
  std::vector<field> parameters;
  // The list ends where the rest of the text is exactly ";0". With ";1;2;0", types 1 and 2 are
  // read, and the cursor is left on the last semicolon with two parameters collected.
  while (*cursor == ';' && std::strcmp(cursor + 1, "0") != 0) {
    ++cursor;
    // A semicolon with nothing after it ends the list without adding a parameter.
    if (!*cursor) break;
    field parameter;
    parameter.type = read_type(cursor, file);
    if (parameter.type->code() == TYPE_CODE_VOID) parameter.type = objfile_type(file)->ot_int;
    parameters.push_back(parameter);
  }
  // The fields are allocated in one piece once the count is known, which is why the parameters are
  // gathered in a vector first.
  std::span<field> storage = allocate_fields(function, parameters.size());
  std::copy(parameters.begin(), parameters.end(), storage.begin());
  function->set(TYPE_FLAG_PROTOTYPED);
}

// Reads the part after the 'c' descriptor: "=i5" is a long of value 5, "=e1,3" is value 3 of type
// 1, and "=r" introduces a floating value. Malformed text still yields a symbol in the file's
// list, but with an error type. The cursor is a copy, so the caller's does not move.
symbol *read_constant(symbol *sym, stab_cursor cursor, objfile *file) {
  sym->aclass = LOC_CONST;
  if (*cursor != '=') {
    sym->type = error_type(cursor, file);
    add_symbol_to_list(sym, &file_symbols);
    return sym;
  }
  ++cursor;
  const char kind = *cursor;
  // The cursor moves only past a real character, so text ending at '=' stays on its terminator and
  // falls to the default case.
  if (kind) ++cursor;
  switch (kind) {
  case 'r': {
    double number = std::atof(cursor);
    type *double_type = objfile_type(file)->ot_double;
    // The symbol points at these bytes instead of holding them, so they are taken from the
    // objfile's obstack, where the symbol itself lives.
    auto *bytes = static_cast<zox_byte *>(file->objfile_obstack.allocate(double_type->length));
    store_typed_floating(mutable_byte_span(bytes, double_type->length), double_type, number);
    sym->type = double_type;
    sym->ginfo.value.bytes = bytes;
    sym->aclass = LOC_CONST_BYTES;
    break;
  }
  case 'i':
    sym->type = objfile_type(file)->ot_long;
    sym->ginfo.value.ivalue = std::atoi(cursor);
    break;
  case 'e': {
    sym->type = read_type(cursor, file);
    if (*cursor != ',') {
      sym->type = error_type(cursor, file);
      break;
    }
    sym->ginfo.value.ivalue = std::atoi(cursor + 1);
    break;
  }
  default: sym->type = error_type(cursor, file); break;
  }
  add_symbol_to_list(sym, &file_symbols);
  return sym;
}

}  // namespace

// The chain and the member map are emptied together because the map is keyed by the block symbols
// that wait in the chain.
void stabsread_new_init() {
  for (auto &bucket : stabs.global_sym_chain) bucket.clear();
  stabs.common_block_members.clear();
}

// Parses "name:descriptor type" into a symbol and files it in the pending list its descriptor
// calls for. Returns null for empty text, text without an ending colon, and nameless tags or
// typedefs. The result is not always a new, listed symbol: a 'P' prototype is returned unlisted,
// and an 'r' may return the argument symbol it was merged into.
symbol *define_symbol(CORE_ADDR value, const char *text, int description, int stab_type,
                      objfile *file) {
  if (!text || !*text) return nullptr;
  const char *colon = name_end(text);
  if (!colon) return nullptr;
  // Both ":T1" and " :T1" count as nameless.
  bool nameless = colon == text || (text[0] == ' ' && colon == text + 1);
  zoxarch *arch = get_objfile_arch(file);

  symbol *sym = file->objfile_obstack.make<symbol>();
  sym->ginfo.section = section_index_of(stab_type, file);
  sym->line = processing_yrc_compilation ? static_cast<unsigned>(description) : 0;
  enum language lang = current_subfile ? current_subfile->language : language_c;
  symbol_init_language_specific(sym->ginfo, lang);
  std::string_view name(text, colon - text);
  // The test of the second character lets a symbol whose whole name is "$" or "." keep it.
  if ((text[0] == '$' || text[0] == '.') && text[1] != ':') {
    switch (text[1]) {
    case 't': name = "this"; break;
    case 'e': name = "eh_throw"; break;
    case 'v':
    case '_': break;
    case 'X':
      if (zoxarch_static_transform_name_p(arch)) break;
      [[fallthrough]];
    default: complaint(&symfile_complaints, _("Unknown C++ symbol name `%s'"), text); break;
    }
  }
  symbol_set_names(sym->ginfo, name, true, file);
  sym->domain = VAR_DOMAIN;

  stab_cursor cursor = colon + 1;
  char descriptor = *cursor;
  // Without a descriptor letter the type follows the colon directly, as in "i:1" or "i:(0,1)".
  // That is a local variable, and the cursor stays put because the character belongs to the type.
  if ((descriptor >= '0' && descriptor <= '9') || descriptor == '(' || descriptor == '-') {
    descriptor = 'l';
  } else if (descriptor) {
    // A text that ends at its colon keeps the cursor on its end: stepping over it would read
    // the next entry's text as this one's type.
    ++cursor;
  }
  // This has to come before read_type, since a constant's text goes on with '=' and not with a
  // type.
  if (descriptor == 'c') return read_constant(sym, cursor, file);

  // "Tt" defines a tag and a typedef of the same name at once; the 't' is skipped here so that
  // read_type starts at the type itself.
  bool type_name_too = descriptor == 'T' && *cursor == 't';
  if (type_name_too) ++cursor;
  bool fortran_function_argument = descriptor == 'p' && *cursor == 'F';
  if (fortran_function_argument) ++cursor;
  // A type defined inside this text is entered even when the symbol is later dropped. The cursor
  // is left after the type, where read_prototype takes over.
  sym->type = read_type(cursor, file);

  switch (descriptor) {
  case 'l':
  case 's':
  case 'X':
    sym->aclass = LOC_LOCAL;
    sym->ginfo.value.ivalue = static_cast<LONGEST>(value);
    add_symbol_to_list(sym, &local_symbols);
    break;
  case 'C':
    sym->aclass = LOC_LABEL;
    sym->ginfo.value.address = value;
    add_symbol_to_list(sym, &local_symbols);
    break;
  case 'f':
  case 'F':
  case 'P':
    // The meaning of 'P' depends on the entry: in an N_FUN stab it is a function prototype,
    // elsewhere a parameter passed in a register.
    if (descriptor == 'P' && stab_type != N_FUN) {
      sym->aclass = LOC_REGISTER;
      sym->set_register_ops(&stab_register_funcs);
      sym->is_argument = true;
      sym->ginfo.value.ivalue = static_cast<LONGEST>(value);
      add_symbol_to_list(sym, &local_symbols);
      break;
    }
    sym->aclass = LOC_BLOCK;
    // The text gives the return type, so it is wrapped in a function type unless it is one
    // already.
    if (sym->type->code() != TYPE_CODE_FUNC) sym->type = lookup_function_type(sym->type);
    sym->type->set(TYPE_FLAG_PROTOTYPED);
    read_prototype(cursor, sym->type, file);
    if (descriptor == 'P') return sym;
    add_symbol_to_list(sym, descriptor == 'F' ? &global_symbols : &file_symbols);
    break;
  case 'G':
    sym->aclass = LOC_STATIC;
    // The stab of a global carries no address. The symbol waits in the chain, under the hash of
    // its name, until scan_file_globals finds a minimal symbol for it; names starting with '#' do
    // not wait.
    if (!name.empty() && name[0] != '#') {
      stabs.global_sym_chain[hashname(sym->ginfo.name)].push_back(sym);
    }
    add_symbol_to_list(sym, &global_symbols);
    break;
  case 'S':
  case 'V':
    sym->aclass = LOC_STATIC;
    sym->ginfo.value.address = value;
    add_symbol_to_list(sym, descriptor == 'S' ? &file_symbols : &local_symbols);
    break;
  case 'p':
    if (fortran_function_argument) sym->type = lookup_pointer_type(lookup_function_type(sym->type));
    sym->aclass = LOC_ARG;
    sym->is_argument = true;
    sym->ginfo.value.ivalue = static_cast<LONGEST>(value);
    add_symbol_to_list(sym, &local_symbols);
    // On a big-endian machine a small integer passed as an int sits at the high end of its slot: a
    // 2-byte short in a 4-byte slot at offset 8 occupies offsets 10 and 11. Widening the type to
    // int makes a read at offset 8 give the right value.
    if (zoxarch_byte_order(arch) == byte_order::big && !processing_yrc_compilation &&
        !zoxarch_believe_pcc_promotion(arch) && is_integral_type(sym->type) &&
        sym->type->length < static_cast<unsigned>(zoxarch_int_bit(arch) / 8)) {
      sym->type = sym->type->is_unsigned() ? objfile_type(file)->ot_unsigned_int
                                           : objfile_type(file)->ot_int;
    }
    break;
  case 'R':
  case 'a':
    sym->aclass = descriptor == 'R' ? LOC_REGISTER : LOC_REGPARM_ADDR;
    sym->set_register_ops(&stab_register_funcs);
    sym->is_argument = true;
    sym->ginfo.value.ivalue = static_cast<LONGEST>(value);
    add_symbol_to_list(sym, &local_symbols);
    break;
  case 'r':
    sym->aclass = LOC_REGISTER;
    sym->set_register_ops(&stab_register_funcs);
    sym->ginfo.value.ivalue = static_cast<LONGEST>(value);
    // An argument may be described twice, first by its place on the stack and then by the register
    // it is kept in. When the symbol just before has the same name, is an argument and is of a
    // type this architecture passes by address, that symbol is turned into the register one and
    // returned, and the new one is never listed. LOC_REF_ARG is accepted too, because the step at
    // the end of this function has already changed such a LOC_ARG.
    if (within_function && local_symbols && local_symbols->nsyms > 0) {
      symbol *previous = local_symbols->symbol[local_symbols->nsyms - 1];
      if ((previous->aclass == LOC_ARG || previous->aclass == LOC_REF_ARG) &&
          std::strcmp(previous->ginfo.name, sym->ginfo.name) == 0 &&
          zoxarch_stabs_argument_has_addr(arch, sym->type)) {
        previous->aclass = LOC_REGISTER;
        previous->set_register_ops(&stab_register_funcs);
        previous->type = sym->type;
        previous->ginfo.value.ivalue = static_cast<LONGEST>(value);
        return previous;
      }
    }
    add_symbol_to_list(sym, within_function ? &local_symbols : &file_symbols);
    break;
  case 'v':
    sym->aclass = LOC_REF_ARG;
    sym->is_argument = true;
    sym->ginfo.value.ivalue = static_cast<LONGEST>(value);
    add_symbol_to_list(sym, &local_symbols);
    break;
  case 'T': {
    // The type was already read above, so only the symbol is given up.
    if (nameless) return nullptr;
    sym->aclass = LOC_TYPEDEF;
    sym->domain = STRUCT_DOMAIN;
    sym->ginfo.value.ivalue = static_cast<LONGEST>(value);
    // A tag name set earlier is kept, so the first tag to name a type wins.
    if (!sym->type->main->tagname) {
      sym->type->main->tagname = obsavestring(sym->ginfo.name, file->objfile_obstack);
    }
    add_file_tag(sym);
    if (type_name_too) {
      // The copy is made after the class, type and value are set, so the two symbols differ only
      // in their domain.
      symbol *typedef_sym = file->objfile_obstack.make<symbol>(*sym);
      typedef_sym->domain = VAR_DOMAIN;
      if (!sym->type->main->name) {
        sym->type->main->name = obsavestring(sym->ginfo.name, file->objfile_obstack);
      }
      add_symbol_to_list(typedef_sym, &file_symbols);
    }
    break;
  }
  case 't': {
    if (nameless) return nullptr;
    sym->aclass = LOC_TYPEDEF;
    sym->ginfo.value.ivalue = static_cast<LONGEST>(value);
    type *named = sym->type;
    // Pointer and function types stay unnamed, otherwise a typedef for "char *" would give its
    // name to every use of that pointer type. Pascal is exempt, and so is a pointer called
    // "__vtbl_ptr_type".
    bool may_name = !((named->code() == TYPE_CODE_PTR &&
                       std::strcmp(sym->ginfo.name, "__vtbl_ptr_type") != 0) ||
                      named->code() == TYPE_CODE_FUNC) ||
                    lang == language_pascal;
    if (!named->main->name && may_name) {
      named->main->name = obsavestring(sym->ginfo.name, file->objfile_obstack);
    }
    add_symbol_to_list(sym, &file_symbols);
    break;
  }
  // An unknown descriptor still leaves a visible symbol: a constant 0 with an error type.
  default:
    sym->type = error_type(cursor, file);
    sym->aclass = LOC_CONST;
    sym->ginfo.value.ivalue = 0;
    add_symbol_to_list(sym, &file_symbols);
    break;
  }
  // Runs last because it depends on the final type. Where the architecture passes such a type by
  // address, the register or stack slot holds a pointer to the argument, and the class must say
  // so. Symbols from 'a' and 'v' have an address class already.
  if (sym->is_argument && zoxarch_stabs_argument_has_addr(arch, sym->type)) {
    if (sym->aclass == LOC_REGISTER)
      sym->aclass = LOC_REGPARM_ADDR;
    else if (sym->aclass == LOC_ARG)
      sym->aclass = LOC_REF_ARG;
  }
  return sym;
}

void common_block_start(const char *name, objfile *file) {
  if (stabs.common_block_name) {
    complaint(&symfile_complaints, _("Invalid symbol data: common block within common block"));
  }
  // The chunk and its fill count together mark where the block's members will begin in the local
  // list. A block opened inside another replaces the outer mark.
  stabs.common_block = local_symbols;
  stabs.common_block_i = local_symbols ? local_symbols->nsyms : 0;
  stabs.common_block_name = obsavestring(name, file->objfile_obstack);
}

// Collects the locals added since common_block_start and queues a block symbol to wait for its
// address. The members stay in the local list as well; the block symbol itself goes only into the
// chain.
void common_block_end(objfile *file) {
  if (!stabs.common_block_name) {
    complaint(&symfile_complaints, _("ECOMM symbol unmatched by BCOMM"));
    return;
  }
  symbol *block = file->objfile_obstack.make<symbol>();
  symbol_set_names(block->ginfo, stabs.common_block_name, false, file);
  block->aclass = LOC_BLOCK;
  std::vector<symbol *> &members = stabs.common_block_members[block];
  // New chunks go to the front of the list, so those before the marked one belong wholly to the
  // block. If the mark was 30 in a chunk that has since grown to 32, with a newer chunk of 5, the
  // result is those 5 followed by entries 30 and 31. With no marked chunk the whole list is taken.
  for (pending *chunk = local_symbols; chunk && chunk != stabs.common_block; chunk = chunk->next) {
    members.insert(members.end(), chunk->symbol, chunk->symbol + chunk->nsyms);
  }
  if (stabs.common_block) {
    members.insert(members.end(), stabs.common_block->symbol + stabs.common_block_i,
                   stabs.common_block->symbol + stabs.common_block->nsyms);
  }
  stabs.global_sym_chain[hashname(block->ginfo.name)].push_back(block);
  stabs.common_block_name = nullptr;
}

namespace {

bool file_local(const minimal_symbol &msym) {
  return msym.type == mst_file_text || msym.type == mst_file_data || msym.type == mst_file_bss;
}

/// The first minimal symbol of the objfile, in the order of its table, that has the name and is
/// not local to a file; found through the objfile's hash of names when it has one.
minimal_symbol *first_global_msymbol(objfile *file, const char *name) {
  if (file->msymbol_hash.empty()) {
    for (minimal_symbol &m : objfile_msymbols(file))
      if (!file_local(m) && m.ginfo.name && std::strcmp(m.ginfo.name, name) == 0) return &m;
    return nullptr;
  }
  minimal_symbol *first = nullptr;
  // A bucket's order need not be the table's, so the whole bucket is walked and the entry lowest
  // in the table kept. This gives the same answer as the linear search above.
  for (minimal_symbol *m = file->msymbol_hash[msymbol_hash(name) % file->msymbol_hash.size()]; m;
       m = m->hash_next) {
    if (file_local(*m) || std::strcmp(m->ginfo.name, name) != 0) continue;
    if (!first || m - file->msymbols < first - file->msymbols) first = m;
  }
  return first;
}

// A common block's members hold offsets until now, so the block's address is added to each: offset
// 8 in a block at 0x2000 becomes 0x2008. As this is an addition, it must happen once per block;
// erasing the entry here and dropping the symbol from the chain see to that.
void resolve_global(symbol *sym, const minimal_symbol &msym) {
  if (sym->aclass == LOC_BLOCK) {
    for (symbol *member : stabs.common_block_members[sym]) {
      member->ginfo.value.address += static_cast<CORE_ADDR>(msymbol_address(&msym));
    }
    stabs.common_block_members.erase(sym);
  } else {
    sym->ginfo.value.address = msymbol_address(&msym);
  }
  // Replaces the section taken from the stab type, which is -1 for a global's N_GSYM entry.
  sym->ginfo.section = msym.ginfo.section;
}

/// Gives each waiting symbol the address of the first global minimal symbol of its name.
void resolve_globals_against(objfile *resolving) {
  for (auto &bucket : stabs.global_sym_chain) {
    // The predicate does the resolving as well as the choosing: resolved symbols leave the chain,
    // and the others remain for the next objfile.
    std::erase_if(bucket, [&](symbol *sym) {
      poll_quit();
      minimal_symbol *msym = first_global_msymbol(resolving, sym->ginfo.name);
      if (msym) resolve_global(sym, *msym);
      return msym != nullptr;
    });
  }
}

}  // namespace

void scan_file_globals(objfile *file) {
  auto any_waiting = []() {
    for (auto &bucket : stabs.global_sym_chain) {
      if (!bucket.empty()) return true;
    }
    return false;
  };
  // The main symbol file is searched first and then the file itself, so a definition in the main
  // file takes precedence. When the two are the same, or there is no main file, one pass is made.
  objfile *resolving = symfile_objfile() ? symfile_objfile() : file;
  for (;;) {
    if (!any_waiting()) return;
    resolve_globals_against(resolving);
    if (resolving == file) break;
    resolving = file;
  }
  // What neither file defines is settled here, so no symbol of this objfile stays in the chain. A
  // variable becomes LOC_UNRESOLVED, so that its address 0 is not taken for a real one; a common
  // block draws a complaint.
  for (auto &bucket : stabs.global_sym_chain) {
    for (symbol *sym : bucket) {
      sym->ginfo.value.address = 0;
      if (sym->aclass == LOC_STATIC) {
        sym->aclass = LOC_UNRESOLVED;
      } else {
        complaint(&symfile_complaints, _("%s: common block `%s' from global_sym_chain unresolved"),
                  file->name.c_str(), symbol_print_name(sym));
      }
    }
    bucket.clear();
  }
  stabs.common_block_members.clear();  // of blocks that nothing resolved
}

// Completes types that were used before their definition, by looking up their tags among the
// file's recorded ones. It relies on the tags that add_file_tag has stored.
void cleanup_undefined_types(objfile *) {
  for (type *forward : stabs.undef_types) {
    type_code code = forward->code();
    if (code != TYPE_CODE_STRUCT && code != TYPE_CODE_UNION && code != TYPE_CODE_ENUM) {
      complaint(&symfile_complaints, _("forward-referenced types left unresolved, type code %d."),
                code);
      continue;
    }
    // Without the stub flag the type has been filled in already.
    if (!forward->has(TYPE_FLAG_STUB)) continue;
    const char *tag = forward->tagname();
    if (!tag) {
      complaint(&symfile_complaints, _("need a type name"));
      continue;
    }
    for_each_file_tag(tag, [&](symbol *sym) {
      // The candidate must be a tag of the same kind and with the same instance flags, and not the
      // forward type itself, which may have been recorded under this very tag.
      if (sym->aclass == LOC_TYPEDEF && sym->domain == STRUCT_DOMAIN && sym->type &&
          sym->type != forward && sym->type->code() == code &&
          sym->type->instance_flags == forward->instance_flags) {
        replace_type(forward, sym->type);
      }
      return true;
    });
  }
  stabs.undef_types.clear();
  stabs.noname_undefs.clear();
}

void finish_global_stabs(objfile *) {}

void add_file_tag(symbol *sym) {
  add_symbol_to_list(sym, &file_symbols);
  // The chunk is read after the symbol is added, since adding may start a new one. The tag is
  // recorded only if the symbol is found as the last entry there, so the stored chunk is the one
  // that holds it.
  if (file_symbols && file_symbols->nsyms > 0 &&
      file_symbols->symbol[file_symbols->nsyms - 1] == sym)
    stabs.file_tags[sym->ginfo.name].push_back({file_symbols, sym});
}

void for_each_file_tag(std::string_view name, const std::function<bool(symbol *)> &visit) {
  auto found = stabs.file_tags.find(name);
  if (found == stabs.file_tags.end()) return;
  const std::vector<stabs_state::file_tag> &tags = found->second;
  // Visits the tags in the order a walk of the pending list would meet them: newest chunk first,
  // but oldest symbol first within a chunk. With a and b in one chunk and c in a later one, the
  // order is c, a, b.
  for (size_t end = tags.size(); end > 0;) {
    size_t begin = end - 1;
    while (begin > 0 && tags[begin - 1].chunk == tags[end - 1].chunk) --begin;
    for (size_t i = begin; i < end; ++i)
      if (!visit(tags[i].sym)) return;
    end = begin;
  }
}
