// Expanding a partial symbol table of the ECOFF reader: the file's local symbols become symbols,
// blocks and types, its procedure descriptors fill in the procedures and their packed line
// numbers the line table, and its external symbols join the global block.

#include <algorithm>
#include <string>
#include <unordered_map>

#include "formats/stab.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/readers/complaints.h"
#include "zox/readers/ecoff/mdebug_file.h"
#include "zox/readers/stabs/stab_reading.h"
#include "zox/readers/stabs/stabs_state.h"
#include "zox/symtab/block.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symtab.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

// The symbol's value stays the register number as ECOFF counts registers; it becomes a `zoxarch`
// number here, each time a reader of the symbol asks. Code that sets `ivalue` must therefore store
// the number untranslated.
int mdebug_reg_to_regnum(symbol *sym, zoxarch *arch) {
  return zoxarch_ecoff_reg_to_regnum(arch, static_cast<int>(sym->ginfo.value.ivalue));
}
const symbol_register_ops mdebug_register_funcs = {.register_number = mdebug_reg_to_regnum};

/// What a procedure descriptor says of its procedure, kept with it for the frame code.
struct ecoff_proc_extra_info {
  // Copied from the `parse_context` when the procedure's stEnd is read.
  int numargs = 0;
  // Filled by `parse_procedure`, after the local symbols are done. Until then `framereg` is -1.
  ecoff_pdr pdr;
};
constexpr const char *extra_info_name = "__ZOX_EFI_INFO__";

/// One open lexical context: a file, a procedure, a block or a type being filled.
struct parse_context {
  int kind = stFile;  ///< stFile, stProc, stStaticProc, stBlock, or stNil for a body's block.
  // The type that stMember symbols fill. A procedure's context holds its function type here, but
  // with `current_field` at -1, so a stray member is refused.
  type *current_type = nullptr;
  int current_field = -1;
  // Relocated start of the enclosing procedure. Nested contexts inherit it, because the values of
  // stBlock and of a block's stEnd are offsets from it.
  CORE_ADDR procadr = 0;
  int numargs = 0;
  symbol *function = nullptr;
  context_stack *block = nullptr;  ///< The builder's context of a procedure or block.
};

/// The expansion of one file.
struct expansion {
  mdebug_file &t;
  objfile *file;
  partial_symtab *pst;
  int fd;
  enum language language;
  // Starts with one file context, which neither `end_context` nor the closing loop of
  // `expand_native_file` removes, so `top()` has something to return even when there are more
  // stEnd symbols than openings.
  std::vector<parse_context> stack{parse_context{}};
  // Set once the symbols show more than bare procedures. `parse_procedure` reads it after all
  // local symbols, to tell a real void return type from an unknown one.
  bool found_ecoff_debugging_info = false;
  int n_undef_vars = 0, n_undef_procs = 0, n_undef_labels = 0, n_undef_symbols = 0;
  /// What each procedure's descriptor fills in, by the procedure's symbol.
  std::unordered_map<symbol *, ecoff_proc_extra_info *> extra_info;

  // The reference dies when the stack grows or shrinks, so code that pushes or pops first copies
  // the context.
  parse_context &top() { return stack.back(); }
  /// The list of the innermost block: a procedure's or block's, else the file's.
  pending **current_list() {
    for (auto c = stack.rbegin(); c != stack.rend(); ++c)
      if (c->block) return &local_symbols;
    return &file_symbols;
  }

  symbol *new_symbol(std::string_view name) {
    symbol *sym = file->objfile_obstack.make<symbol>();
    sym->ginfo.language = language;
    symbol_set_names(sym->ginfo, name, true, file);
    return sym;
  }
  // A symbol with no type entry, or of an undefined class, gets the objfile's generic data type
  // instead of an error.
  type *data_type(const ecoff_sym &sym, std::string_view name) {
    if (is_undefined_class(sym.sc) || sym.index == indexNil)
      return objfile_type(file)->ot_data_symbol;
    return mdebug_parse_type(t, fd, sym.index, nullptr, name, file);
  }

  // Handles one symbol and returns how many it used up, at least 1, so that the caller's index
  // moves on. `sdx` is the symbol's index within the file, or -1 for an external symbol, which has
  // none.
  int parse_symbol(const ecoff_sym &raw, std::string_view name, int64_t sdx, bool external);
  int parse_procedure_symbol(const ecoff_sym &sym, std::string_view name, int64_t sdx);
  int parse_type_definition(const ecoff_sym &sym, std::string_view name, int64_t sdx);
  void end_context(const ecoff_sym &sym);
};

CORE_ADDR relocated_value(const ecoff_sym &sym, objfile *file) {
  CORE_ADDR value = sym.value;
  // The values of stEnd and stBlock are a length or an offset within a procedure, not addresses,
  // so adding the section's offset would count it twice once they are added to the procedure's
  // relocated start.
  if (is_text_class(sym.sc) && sym.st != stEnd && sym.st != stBlock)
    value += mdebug_text_offset(file);
  else if (is_data_class(sym.sc))
    value += mdebug_data_offset(file);
  else if (is_bss_class(sym.sc))
    value += mdebug_bss_offset(file);
  return value;
}

int expansion::parse_procedure_symbol(const ecoff_sym &sym, std::string_view name, int64_t sdx) {
  if (sym.st == stProc && sym.sc != scText) {
    // No real procedure: its symbols, to its end, are passed over.
    int64_t count = 1;
    // The count takes in the stProc and its stEnd: with stProc at 10, stParam at 11 and stEnd at
    // 12, the result is 3 and reading goes on at 13. If the symbols run out first, the result
    // leads just past the last one.
    for (std::optional<ecoff_sym> s = t.local_symbol(fd, sdx + count); s;
         s = t.local_symbol(fd, sdx + ++count)) {
      if (s->st == stEnd) return static_cast<int>(count + 1);
      if (s->st != stParam) complaint(&symfile_complaints, _("unknown symbol type 0x%x"), s->st);
    }
    return static_cast<int>(count);
  }
  const CORE_ADDR value = relocated_value(sym, file);
  symbol *function = new_symbol(name);
  function->domain = VAR_DOMAIN;
  function->aclass = LOC_BLOCK;
  // For a procedure, `sym.index` leads to an aux entry that is not the type; the return type
  // starts at the entry after it, hence the + 1. An undefined procedure has no such entry and is
  // taken to return int.
  type *returned =
      is_undefined_class(sym.sc)
          ? objfile_type(file)->ot_int
          : mdebug_parse_type(t, fd, static_cast<int64_t>(sym.index) + 1, nullptr, name, file);
  // A `malloc` recorded as returning void is given `void *`, so that its result can be used as a
  // pointer.
  if (name == "malloc" && returned->code() == TYPE_CODE_VOID)
    returned = lookup_pointer_type(objfile_type(file)->ot_void);
  function->type = lookup_function_type(returned);
  if (language == language_cplus) function->type->set(TYPE_FLAG_PROTOTYPED);
  // The list has to be chosen before `push_context` and the new parse context below, or the
  // function would land among its own locals.
  const bool at_file_level = current_list() == &file_symbols;
  // A stProc goes on the global list at file level, or when it starts at the same address as the
  // procedure around it. One nested elsewhere, and any stStaticProc, stays on the list of its
  // surroundings.
  if (sym.st == stProc && (at_file_level || value == top().procadr))
    add_symbol_to_list(function, &global_symbols);
  else
    add_symbol_to_list(function, current_list());
  // An undefined procedure opens no context, so the symbols after it still belong to whatever was
  // open before.
  if (!is_undefined_class(sym.sc)) {
    parse_context c{
        .kind = sym.st, .current_type = function->type, .procadr = value, .function = function};
    c.block = push_context(0, value);
    c.block->name = function;
    stack.push_back(c);
  }
  return 1;
}

// Works in two passes: the first counts the members and settles the kind of type, the second reads
// the constants of an enumeration. The members of a struct or union are left for `parse_symbol`,
// which fills them through the context pushed here.
int expansion::parse_type_definition(const ecoff_sym &sym, std::string_view name, int64_t sdx) {
  found_ecoff_debugging_info = true;
  // Count the members, passing over nested definitions.
  int nfields = 0;
  // The largest member offset; when it stays 0 for several members, they all overlap.
  int64_t max_value = 0;
  std::optional<ecoff_sym> first_member;
  for (int64_t i = sdx + 1;; ++i) {
    std::optional<ecoff_sym> s = t.local_symbol(fd, i);
    if (!s) break;
    if (s->st == stEnd && (s->iss == 0 || t.local_name(fd, *s) == name)) break;
    switch (s->st) {
    case stMember:
      if (!first_member) first_member = s;
      ++nfields;
      max_value = std::max<int64_t>(max_value, s->value);
      break;
    case stBlock:
    case stStruct:
    case stUnion:
    case stEnum:
      if (s->index != 0 && s->index > i + 1) i = s->index - 2;
      break;
    case stTypedef:
    case stIndirect: break;
    default:
      complaint(&symfile_complaints, _("declaration block contains unhandled symbol type %d"),
                s->st);
      break;
    }
  }
  type_code code = TYPE_CODE_UNDEF;
  if (sym.st == stStruct) code = TYPE_CODE_STRUCT;
  if (sym.st == stUnion) code = TYPE_CODE_UNION;
  if (sym.st == stEnum) code = TYPE_CODE_ENUM;
  // A stBlock does not say what it defines, so the first member decides. Enumeration constants
  // have no type of their own: a nil index, index 0 in a type of size 0, or an unqualified nil or
  // void type. An enum type counts too, but only when the definition's size is 0.
  if (sym.st == stBlock && first_member) {
    bool enumeration =
        first_member->index == indexNil || (first_member->index == 0 && sym.value == 0);
    if (!enumeration) {
      if (std::optional<byte_span> tir_bytes = t.aux(fd, first_member->index)) {
        const ecoff_tir tir = t.swap->tir_in(t.big_endian(fd), *tir_bytes);
        enumeration = tir.tq0 == tqNil &&
                      (tir.bt == btNil || tir.bt == btVoid || (tir.bt == btEnum && sym.value == 0));
      }
    }
    if (enumeration) code = TYPE_CODE_ENUM;
  }
  // Without a stated kind, the offsets decide. Two members both at 0 make a union; members at 0
  // and 32 make a struct, and so does a single member at 0, where the two would look alike.
  if (code == TYPE_CODE_UNDEF)
    code = nfields > 1 && max_value == 0 ? TYPE_CODE_UNION : TYPE_CODE_STRUCT;

  // An earlier reference may already have made this type under the same file and index. That
  // object is filled in, not replaced, so that whatever points to it sees the complete definition.
  type *defined = mdebug_find_pending(t, fd, sdx);
  if (!defined)
    defined = mdebug_pending_type(t, fd, sdx, file, init_type(code, 0, 0, nullptr, file));
  defined->main->tagname =
      name.empty() || name.starts_with('.') ? nullptr : obsavestring(name, file->objfile_obstack);
  defined->main->code = code;
  defined->length = static_cast<unsigned>(sym.value);
  // Fixes the number of fields; the stMember case checks its position against it.
  allocate_fields(defined, nfields);

  int consumed = 1;
  if (code == TYPE_CODE_ENUM) {
    // A size of 0, or one equal to the number of constants, is not trusted as a byte size. An
    // enumeration of 7 constants with size 7 becomes 4 bytes on a target whose int has 32 bits.
    if (defined->length == static_cast<unsigned>(nfields) || defined->length == 0)
      defined->length = zoxarch_int_bit(get_objfile_arch(file)) / 8;
    bool any_negative = false;
    int f = 0;
    // Reads the constants here, so `parse_symbol` does not see them. Each becomes both a field,
    // with its value in `bitpos`, and a LOC_CONST symbol in the current scope. With three
    // constants `consumed` ends at 4, and the caller goes on at the symbol after the last one.
    for (std::optional<ecoff_sym> m = t.local_symbol(fd, sdx + consumed);
         m && m->st == stMember && f < nfields; m = t.local_symbol(fd, sdx + consumed)) {
      std::string_view member = t.local_name(fd, *m);
      field &entry = defined->main->fields()[f++];
      entry.name = obsavestring(member, file->objfile_obstack);
      entry.type = defined;
      entry.bitpos = static_cast<int>(m->value);
      symbol *constant = new_symbol(member);
      constant->domain = VAR_DOMAIN;
      constant->aclass = LOC_CONST;
      constant->type = defined;
      constant->ginfo.value.ivalue = m->value;
      add_symbol_to_list(constant, current_list());
      any_negative |= m->value < 0;
      ++consumed;
    }
    // One negative constant is enough to make the whole enumeration signed.
    defined->set(TYPE_FLAG_UNSIGNED, !any_negative);
  }
  // This context has no builder block: symbols met inside the type go to the surrounding scope's
  // list, and the type's stEnd merely pops it.
  stack.push_back(parse_context{
      .kind = stBlock, .current_type = defined, .current_field = 0, .procadr = top().procadr});
  defined->set(TYPE_FLAG_STUB, name.empty() || nfields == 0);
  // A definition without members gets no tag symbol, so that a lookup by tag does not stop at an
  // empty type.
  if (!name.empty() && nfields != 0) {
    symbol *tag = new_symbol(name);
    tag->domain = STRUCT_DOMAIN;
    tag->aclass = LOC_TYPEDEF;
    tag->type = defined;
    add_symbol_to_list(tag, current_list());
  }
  return consumed;
}

void expansion::end_context(const ecoff_sym &sym) {
  // A copy, since the pop on the next line destroys the original.
  parse_context c = top();
  if (stack.size() > 1) stack.pop_back();
  if (sym.sc == scInfo || is_common_class(sym.sc)) return;  // the end of a type
  if (sym.sc != scText) {
    complaint(&symfile_complaints, _("stEnd with storage class %d not handled"), sym.sc);
    return;
  }
  if (c.kind == stProc || c.kind == stStaticProc) {
    // One record on the objfile's obstack is reached in two ways: through the bytes of the symbol
    // below, and through `extra_info`, by which `parse_procedure` later fills in the descriptor.
    auto *extra = file->objfile_obstack.make<ecoff_proc_extra_info>();
    extra->numargs = c.numargs;
    extra->pdr.framereg = -1;
    symbol *info = new_symbol(extra_info_name);
    info->domain = LABEL_DOMAIN;
    info->aclass = LOC_CONST_BYTES;
    info->type = objfile_type(file)->ot_void;
    info->ginfo.value.bytes = reinterpret_cast<const zox_byte *>(extra);
    // This must come before `finish_block`, which builds the procedure's block from
    // `local_symbols`; added later, the symbol would land in the enclosing scope.
    add_symbol_to_list(info, &local_symbols);
    context_stack *block = pop_context();
    // A procedure's stEnd holds its length: a start of 0x1000 and a value of 0x40 give an end of
    // 0x1040.
    finish_block(c.function, &local_symbols, block->old_blocks, block->start_addr,
                 block->start_addr + sym.value, file);
    local_symbols = block->locals;
    extra_info[c.function] = extra;
  } else if (c.kind == stBlock && c.block) {
    context_stack *block = pop_context();
    // A block's stEnd holds an offset from the procedure, not a length: with the procedure at
    // 0x1000, a stBlock of 0x10 and a stEnd of 0x30 give the range 0x1010 to 0x1030.
    finish_block(nullptr, &local_symbols, block->old_blocks, block->start_addr,
                 sym.value + c.procadr, file);
    local_symbols = block->locals;
  }
}

int expansion::parse_symbol(const ecoff_sym &raw, std::string_view name, int64_t sdx,
                            bool external) {
  ecoff_sym sym = raw;
  const CORE_ADDR value = relocated_value(sym, file);
  auto add = [&](symbol *s, pending **list) { add_symbol_to_list(s, list); };
  switch (sym.st) {
  case stGlobal: {
    symbol *s = new_symbol(name);
    s->domain = VAR_DOMAIN;
    s->aclass = LOC_STATIC;
    s->ginfo.value.address = value;
    s->type = data_type(sym, name);
    add(s, &global_symbols);
    return 1;
  }
  case stStatic: {
    symbol *s = new_symbol(name);
    s->domain = VAR_DOMAIN;
    s->aclass = LOC_STATIC;
    s->type = data_type(sym, name);
    // A common symbol's value is not an address, so the symbol waits on the chain under its name.
    // `mdebug_psymtab_to_symtab` calls `scan_file_globals` after the expansion, when the chain is
    // filled.
    if (is_common_class(sym.sc))
      stabs.global_sym_chain[hashname(name)].push_back(s);  // its address comes by name
    else
      s->ginfo.value.address = value;
    add(s, current_list());
    return 1;
  }
  case stLocal: {
    symbol *s = new_symbol(name);
    s->domain = VAR_DOMAIN;
    if (sym.sc == scRegister) {
      s->aclass = LOC_REGISTER;
      s->set_register_ops(&mdebug_register_funcs);
    } else {
      s->aclass = LOC_LOCAL;
    }
    // The unrelocated value: a register number or an offset in the frame, neither of which moves
    // with the sections.
    s->ginfo.value.ivalue = sym.value;
    s->type = data_type(sym, name);
    add(s, current_list());
    return 1;
  }
  case stParam: {
    ++top().numargs;
    std::string_view shown = name;
    // A two-character name such as `$t`, where `$` is a C++ marker, is shown as `this`.
    if (name.size() == 2 && is_cplus_marker(name[0]) && name[1] == 't') shown = "this";
    symbol *s = new_symbol(shown);
    s->domain = VAR_DOMAIN;
    s->is_argument = true;
    // The class tells where the argument is and whether it is the value or its address: scVar
    // passes an address among the arguments, scVarRegister an address in a register.
    switch (sym.sc) {
    case scRegister:
      s->aclass = LOC_REGISTER;
      s->set_register_ops(&mdebug_register_funcs);
      break;
    case scVar: s->aclass = LOC_REF_ARG; break;
    case scVarRegister:
      s->aclass = LOC_REGPARM_ADDR;
      s->set_register_ops(&mdebug_register_funcs);
      break;
    default: s->aclass = LOC_ARG; break;
    }
    s->ginfo.value.ivalue = sym.value;
    s->type = mdebug_parse_type(t, fd, sym.index, nullptr, name, file);
    add(s, current_list());
    found_ecoff_debugging_info = true;
    return 1;
  }
  case stLabel: {
    symbol *s = new_symbol(name);
    s->domain = VAR_DOMAIN;
    s->aclass = LOC_LABEL;
    s->ginfo.value.address = value;
    s->type = objfile_type(file)->ot_int;
    add(s, current_list());
    return 1;
  }
  case stProc:
  case stStaticProc: return parse_procedure_symbol(sym, name, sdx);
  case stBlock:
    // The storage class separates two uses of stBlock: with scInfo or a common class it defines a
    // type, otherwise it opens a range of code.
    if (sym.sc == scInfo || is_common_class(sym.sc)) return parse_type_definition(sym, name, sdx);
    found_ecoff_debugging_info = true;
    if (top().kind == stProc || top().kind == stStaticProc) {
      // A procedure's outermost block is the procedure's own.
      parse_context c = top();
      // With stNil on top, the next stBlock is seen as a nested block and not as another body. The
      // null `block` keeps the body's symbols in the procedure's list and leaves its stEnd nothing
      // to close but this context.
      c.kind = stNil;
      c.block = nullptr;
      stack.push_back(c);
    } else {
      parse_context c = top();
      c.kind = stBlock;
      c.block = push_context(0, sym.value + top().procadr);
      stack.push_back(c);
    }
    return 1;
  case stEnd: end_context(sym); return 1;
  case stMember: {
    // Each type being filled has its own context and position, so after a nested definition ends,
    // the outer type goes on at the field where it stopped.
    parse_context &c = top();
    if (!c.current_type || c.current_field < 0 || c.current_field >= c.current_type->nfields())
      return 1;  // a member outside a type, or beyond the ones counted
    field &f = c.current_type->main->fields()[c.current_field++];
    f.name = obsavestring(name, file->objfile_obstack);
    f.bitpos = static_cast<int>(sym.value);
    // `mdebug_parse_type` sets this for a bit-field; 0 marks an ordinary member.
    int bitsize = 0;
    f.type = mdebug_parse_type(t, fd, sym.index, &bitsize, name, file);
    f.bitsize = bitsize;
    return 1;
  }
  case stTypedef: {
    found_ecoff_debugging_info = true;
    if (sym.iss == 0) return 1;
    type *named = mdebug_find_pending(t, fd, sdx);
    if (!named)
      named = mdebug_pending_type(t, fd, sdx, file,
                                  mdebug_parse_type(t, fd, sym.index, nullptr, name, file));
    // The type stays registered for later references, but a typedef whose target is opaque gets no
    // symbol.
    if (has_opaque_xref(t, fd, sym)) return 1;
    symbol *s = new_symbol(name);
    s->domain = VAR_DOMAIN;
    s->aclass = LOC_TYPEDEF;
    s->type = named;
    add(s, current_list());
    // The typedef lends its name only to a type that has none. Pointers, functions and memberless
    // structs or unions stay unnamed, so they are not printed under this typedef wherever else
    // they are used.
    if (!named->name() && (named->nfields() > 0 || !named->is_struct_or_union()) &&
        named->code() != TYPE_CODE_PTR && named->code() != TYPE_CODE_FUNC)
      named->main->name = s->ginfo.name;
    return 1;
  }
  case stFile: stack.push_back(parse_context{.kind = stFile, .procadr = top().procadr}); return 1;
  case stNil:
  case stRegReloc:
  case stForward:
  case stConstant:
  case stIndirect: return 1;
  default:
    (void)external;
    complaint(&symfile_complaints, _("unknown symbol type 0x%x"), sym.st);
    return 1;
  }
}

/// The packed line numbers of each procedure of the file.
void read_line_numbers(expansion &x, const std::vector<ecoff_pdr> &pdrs, CORE_ADDR lowest) {
  const ecoff_fdr &fdr = x.t.fdrs[x.fd];
  const byte_span lines = x.t.info.line;
  zoxarch *arch = get_objfile_arch(x.file);
  int last_line = 0;
  size_t recorded = 0;
  for (size_t j = 0; j < pdrs.size(); ++j) {
    const ecoff_pdr &pdr = pdrs[j];
    // A -1 in one of these marks a procedure without line numbers.
    if (pdr.iline == -1 || pdr.lnLow == -1 || pdr.lnHigh == -1) continue;
    const int64_t next = j + 1 < pdrs.size() ? pdrs[j + 1].cbLineOffset : fdr.cbLine;
    int64_t begin = 0, end = 0;
    // The offsets are the file's: a sum that overflows is as far out of range as any other.
    if (__builtin_add_overflow(fdr.cbLineOffset, pdr.cbLineOffset, &begin) ||
        __builtin_add_overflow(fdr.cbLineOffset, next, &end))
      continue;
    if (begin < 0 || end > static_cast<int64_t>(lines.size()) || begin > end) continue;
    // Addresses are counted in 4-byte instructions. The lowest descriptor address falls on the
    // psymtab's `textlow`, and the other procedures keep their distance from it.
    uint64_t words = (x.pst->textlow + pdr.adr - lowest) / 4;
    int line = static_cast<int>(pdr.lnLow);
    for (int64_t at = begin; at < end;) {
      const uint8_t byte = lines[at++];
      int delta = static_cast<int8_t>(byte) >> 4;
      const int count = byte & 0x0f;
      // A step of -8 is an escape: the real step is the next two bytes, high byte first and
      // signed. The bytes 0x80 0x01 0x2c move 300 lines on, for one instruction. An escape cut off
      // by the end of the range ends the procedure's lines.
      if (delta == -8) {
        if (at + 2 > end) break;
        delta = static_cast<int16_t>(lines[at] << 8 | lines[at + 1]);
        at += 2;
      }
      // The limit covers the whole file, not one procedure, because `recorded` runs on from one to
      // the next.
      if (recorded >= static_cast<size_t>(2 * fdr.cline)) {
        complaint(&symfile_complaints, _("guessed size of linetable for %s incorrectly"),
                  c_str(x.t.file_name(x.fd)));
        break;
      }
      line += delta;
      if (line == 0) line = 1;
      // Only a change of line is recorded, but `words` advances below either way, so the next
      // entry still gets the right address.
      if (line != last_line) {
        record_line(current_subfile, line, zoxarch_addr_bits_remove(arch, words * 4));
        ++recorded;
        last_line = line;
      }
      words += count + 1;
    }
  }
}

/// Gives a procedure symbol its descriptor.
void parse_procedure(expansion &x, const ecoff_pdr &pdr) {
  mdebug_file &t = x.t;
  std::string_view name;
  // A file with a nil `rss` has no local symbols to name its procedures, so there `isym` indexes
  // the external symbols; otherwise it counts from the file's first local symbol.
  if (t.fdrs[x.fd].rss == issNil) {
    if (pdr.isym == -1) {
      complaint(&symfile_complaints, _("can't handle PDR for static proc at 0x%lx"),
                static_cast<unsigned long>(pdr.adr));
      return;
    }
    if (pdr.isym < 0 || pdr.isym >= static_cast<int64_t>(t.externals.size())) return;
    name = t.external_name(t.externals[pdr.isym]);
  } else {
    std::optional<ecoff_sym> sym = t.local_symbol(x.fd, pdr.isym);
    if (!sym) return;
    name = t.local_name(x.fd, *sym);
  }
  symbol *function = nullptr;
  // The file's static functions come before the global ones. The LOC_BLOCK test passes over a
  // variable or type of the same name. Both lists are still the builder's, so this has to run
  // before `end_symtab`.
  for (pending **list : {&file_symbols, &global_symbols})
    if (symbol *found = find_symbol_in_list(*list, name); found && found->aclass == LOC_BLOCK) {
      function = found;
      break;
    }
  if (!function) {
    complaint(&symfile_complaints, _("PDR for %s, but no symbol"), c_str(name));
    return;
  }
  // Only procedures whose stEnd was read have a record. Its address is replaced with the block's
  // start, which is relocated, unlike the one in the descriptor.
  if (auto found = x.extra_info.find(function); found != x.extra_info.end()) {
    found->second->pdr = pdr;
    found->second->pdr.adr = function->ginfo.value.block->start;
  }
  // Without any other debugging information, a void return type says only that the type is
  // unknown, so the function gets the generic type for code.
  if (!x.found_ecoff_debugging_info && function->type &&
      function->type->target_type()->code() == TYPE_CODE_VOID)
    function->type = objfile_type(x.file)->ot_text_symbol;
}

void count_undefined(expansion &x, const ecoff_ext &ext, std::string_view name) {
  // Externals of type stNil are not counted. Types that the switch does not name count toward the
  // total alone, so the three detailed counts may add up to less.
  if (ext.asym.st == stNil) return;
  ++x.n_undef_symbols;
  const char *kind = "symbol";
  switch (ext.asym.st) {
  case stGlobal:
    kind = "variable";
    ++x.n_undef_vars;
    break;
  case stLabel:
    kind = "label";
    ++x.n_undef_labels;
    break;
  case stProc:
  case stStaticProc:
    kind = "procedure";
    ++x.n_undef_procs;
    break;
  }
  if (info_verbose)
    printf_filtered(_("Warning: %s `%s' is undefined (in %s)\n"), kind, c_str(name),
                    c_str(x.t.file_name(x.fd)));
}

// The order matters: the local symbols make the functions, the open contexts are closed, the
// descriptors then look those functions up by name, the externals join the global list, and
// `end_symtab` turns the lists into the finished symtab.
symtab *expand_native_file(mdebug_file &t, partial_symtab *pst, const mdebug_pst_private &p) {
  objfile *file = pst->objfile;
  expansion x{t, file, pst, p.file_index, p.language};
  const ecoff_fdr &fdr = t.fdrs[x.fd];
  start_symtab(pst->filename, nullptr, pst->textlow);
  record_debugformat("ECOFF");
  current_subfile->language = p.language;

  // Each call returns at least 1, so the loop ends even on damaged symbols.
  for (int64_t sdx = 0; sdx < fdr.csym;) {
    poll_quit();
    std::optional<ecoff_sym> sym = t.local_symbol(x.fd, sdx);
    if (!sym) break;
    sdx += x.parse_symbol(*sym, t.local_name(x.fd, *sym), sdx, false);
  }
  // Close what the symbols left open.
  while (x.stack.size() > 1) {
    // A context still open has no stEnd to say where it ends, so its block gets an empty range at
    // its start. Going from the innermost outward keeps `pop_context` in step with the stack.
    if (x.top().block) {
      context_stack *block = pop_context();
      finish_block(x.top().function, &local_symbols, block->old_blocks, block->start_addr,
                   block->start_addr, file);
      local_symbols = block->locals;
    }
    x.stack.pop_back();
  }

  if (fdr.cpd > 0) {
    // All descriptors are read before any is used, since the line numbers need both the lowest
    // address and the start of the following procedure. A record outside the table ends the list
    // early.
    std::vector<ecoff_pdr> pdrs;
    for (int64_t i = 0; i < fdr.cpd; ++i) {
      auto record = table_record(t.info.external_pdr, fdr.ipdFirst + i, t.swap->size_pdr);
      if (!record) break;
      pdrs.push_back(t.swap->pdr_in(t.handle, *record));
    }
    CORE_ADDR lowest = pdrs.empty() ? 0 : pdrs.front().adr;
    for (const ecoff_pdr &pdr : pdrs) lowest = std::min(lowest, pdr.adr);
    if (fdr.cbLine != 0) read_line_numbers(x, pdrs, lowest);
    for (const ecoff_pdr &pdr : pdrs) parse_procedure(x, pdr);
  }

  for (int index : t.externals_of_file[x.fd + 1]) {
    const ecoff_ext &ext = t.externals[index];
    std::string_view name = t.external_name(ext);
    if (is_undefined_class(ext.asym.sc)) {
      count_undefined(x, ext, name);
    } else if ((ext.asym.st == stGlobal || ext.asym.st == stLabel) &&
               !is_common_class(ext.asym.sc)) {
      ecoff_sym sym = ext.asym;
      if (sym.st == stGlobal) {
        x.parse_symbol(sym, name, -1, true);
      } else {
        // Built here because `parse_symbol` would put a label on the current list, which at this
        // point is the file's static one, and an external label belongs with the globals.
        symbol *s = x.new_symbol(name);
        s->domain = VAR_DOMAIN;
        s->aclass = LOC_LABEL;
        s->ginfo.value.address = relocated_value(sym, file);
        s->type = objfile_type(file)->ot_int;
        add_symbol_to_list(s, &global_symbols);
      }
    }
  }
  if (info_verbose && x.n_undef_symbols) {
    printf_filtered(_("File %s contains %d unresolved references:"), pst->filename,
                    x.n_undef_symbols);
    printf_filtered(_("\n\t%4d variables\n\t%4d procedures\n\t%4d labels\n"), x.n_undef_vars,
                    x.n_undef_procs, x.n_undef_labels);
  }
  return end_symtab(std::max(pst->texthigh, pst->textlow), file, file->sect_index_text);
}

/// A file of stabs kept among the local symbols, read by the stabs reader; the lines are labels
/// whose index is the line.
symtab *expand_stabs_file(mdebug_file &t, partial_symtab *pst, int fd) {
  objfile *file = pst->objfile;
  const ecoff_fdr &fdr = t.fdrs[fd];
  // The first symbols are the file's own and the stabs marker, so two or fewer leave nothing to
  // read.
  if (fdr.csym <= 2) return nullptr;
  zoxarch *arch = get_objfile_arch(file);
  const CORE_ADDR text = mdebug_text_offset(file);
  stabs_unit_reader reader(file);
  processing_yrc_compilation = 2;
  int64_t sdx = 2;
  // Supplies the next piece of a stab that is continued over several symbols. It moves the loop's
  // own `sdx`, so the piece is not read again as a symbol. The copy on the obstack keeps the text
  // alive after the table's view is gone, and past the last symbol the text is empty.
  stabs.next_symbol_text = [&]() -> const char * {
    std::optional<ecoff_sym> next = t.local_symbol(fd, ++sdx);
    return next ? obsavestring(t.local_name(fd, *next), file->objfile_obstack) : "";
  };
  symtab *made = nullptr;
  bool ended = false;
  for (; sdx < fdr.csym; ++sdx) {
    poll_quit();
    std::optional<ecoff_sym> sym = t.local_symbol(fd, sdx);
    if (!sym) break;
    const std::string name(t.local_name(fd, *sym));
    if (ecoff_is_stab(sym->index) || name.starts_with('#')) {
      const int type = static_cast<int>(sym->index - STABS_SYMBOL_MARK);
      if (ecoff_is_stab(sym->index) && (type & N_STAB)) {
        // A nameless N_SO ends the unit when a source file is open and the stab before was not
        // also an N_SO. Its value gives the end address, and `ended` prevents a second `finish`
        // below.
        if (type == N_SO && name.empty() && last_source_file && stabs.previous_stab_code != N_SO) {
          stabs.previous_stab_code = N_SO;
          made = reader.finish(sym->value + text);
          ended = true;
        } else {
          reader.symbol(type, 0, sym->value, name.c_str());
        }
      } else if (name.starts_with('#')) {
        reader.symbol(N_SLINE, 0, sym->value, name.c_str());
      }
    } else if (sym->st == stLabel && sym->index != indexNil) {
      // The line number is the label's index and the address its value, relocated here by the text
      // offset.
      if (current_subfile)
        record_line(current_subfile, static_cast<int>(sym->index),
                    zoxarch_addr_bits_remove(arch, sym->value + text));
    } else if (sym->st != stLabel && sym->st != stProc && sym->st != stStaticProc &&
               sym->st != stStatic && sym->st != stEnd) {
      complaint(&symfile_complaints, _("unknown stabs symbol %s"), name.c_str());
    }
  }
  // Without a closing N_SO the psymtab's own bounds supply the end, which is kept from falling
  // below the start.
  if (!ended) made = reader.finish(std::max(pst->texthigh, pst->textlow));
  return made;
}

void psymtab_to_symtab_1(partial_symtab *pst) {
  if (pst->readin) return;
  // Set before the dependencies are read, so that two psymtabs depending on each other do not
  // recurse without end.
  pst->readin = true;
  read_psymtab_dependencies(pst, psymtab_to_symtab_1);
  const auto *p = static_cast<const mdebug_pst_private *>(pst->read_symtab_private);
  // A psymtab with no file of its own is done once its dependencies are read.
  if (!p || !p->tables || p->file_index < 0) return;
  if (pst->n_global_syms == 0 && pst->n_static_syms == 0 && pst->textlow == 0 && pst->texthigh == 0)
    return;
  const mdebug_file &tables = *p->tables;
  const ecoff_fdr &fdr = tables.fdrs[p->file_index];
  bool stabs_file = false;
  // A file holds stabs when its second local symbol bears the marker name.
  if (fdr.csym >= 2)
    if (std::optional<ecoff_sym> second = tables.local_symbol(p->file_index, 1))
      stabs_file = tables.local_name(p->file_index, *second) == STABS_SYMBOL;
  if (stabs_file) {
    pst->symtab = expand_stabs_file(*p->tables, pst, p->file_index);
    return;
  }
  processing_yrc_compilation = 0;
  buildsym_init();
  // Runs on every way out of the native expansion, including an exception, so that half-built
  // lists and a stale `current_objfile` do not reach the next one.
  struct pendings_release {
    ~pendings_release() {
      really_free_pendings();
      current_objfile = nullptr;
    }
  } release;
  current_objfile = pst->objfile;
  pst->symtab = expand_native_file(*p->tables, pst, *p);
}

}  // namespace

void mdebug_psymtab_to_symtab(partial_symtab *pst) {
  if (!pst) return;
  if (info_verbose) {
    printf_filtered(_("Reading in symbols for %s..."), pst->filename);
    // Shows the message before the work starts, which may take a while.
    zox_flush(zox_stdout);
  }
  psymtab_to_symtab_1(pst);
  // Runs after the psymtab and its dependencies, so that the common symbols they chained by name
  // are all present.
  scan_file_globals(pst->objfile);
  if (info_verbose) printf_filtered(_("done.\n"));
}
