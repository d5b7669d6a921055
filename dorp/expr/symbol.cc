// The properties of a symbol.

#include "dorp/expr/symbol.h"

#include <cstring>

#include "dorp/config/elf_format.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/local_labels.h"
#include "dorp/notes.h"
#include "dorp/settings.h"

namespace {

// Reads and changes symbols in both their forms. Queries work on a compact symbol as it is and
// find no flags there, whereas most setters go through symbol_complete or symbol_get_quvsym and
// thereby give it an object-file symbol. A weak reference keeps its target in X_add_symbol and is
// recognised by sy_weakrefr, so setters that replace the value or the frag clear that flag, and
// S_SET_WEAKREFR has to come after them.
constexpr flagword binding_flags = QSF_LOCAL | QSF_GLOBAL | QSF_WEAK;

// One matching flag out of several is enough.
bool has_flag(const as_symbol *symbol, flagword flags) {
  return symbol->sy_quvsym && (symbol->sy_quvsym->flags & flags) != 0;
}

// Clears all three binding flags before setting the new one, so a later binding replaces an
// earlier one. This completes a compact symbol.
void set_binding(as_symbol *symbol, flagword binding) {
  flagword &flags = symbol_get_quvsym(symbol)->flags;
  flags = (flags & ~binding_flags) | binding;
}

}  // namespace

std::string message_name(const as_symbol *symbol) {
  const std::string_view name = S_GET_NAME(symbol);
  if (name == FAKE_LABEL_NAME) {
    const quv_section *section = S_GET_SEGMENT(symbol);
    // The operator is checked too, because an absolute symbol can still hold an unevaluated
    // expression. The number is printed as signed: all bits set reads as -1.
    if (section == absolute_section && symbol->sy_value.X_op == as_operator::constant)
      return std::to_string(static_cast<int64_t>(symbol->sy_value.X_add_number));
    if (section == expr_section || section == absolute_section || section == reg_section)
      return "(expression)";
    return ".";
  }
  return decode_local_label_name(name).value_or(std::string(name));
}

void S_SET_VALUE(as_symbol *symbol, uint64_t value) {
  // The operands stay: a label in an MRI common block still needs to know the block.
  symbol->sy_value.X_op = as_operator::constant;
  symbol->sy_value.X_add_number = value;
  symbol->sy_value.X_unsigned = false;
  // Functions such as S_IS_WEAK follow X_add_symbol for as long as this flag is set, and a plain
  // number leads nowhere.
  symbol->sy_weakrefr = false;
}

// The value is an offset in the frag, so frag, offset and section have to change together.
void symbol_set_value_now(as_symbol *symbol) {
  symbol_set_frag(symbol, frag_now);
  S_SET_VALUE(symbol, frag_now_fix());
  S_SET_SEGMENT(symbol, now_seg);
}

// The caller may write any expression through the pointer, and a compact symbol has room for no
// more than an offset; hence it is completed first.
as_expression *symbol_get_value_expression(as_symbol *symbol) {
  symbol_complete(symbol);
  return &symbol->sy_value;
}

void symbol_set_value_expression(as_symbol *symbol, const as_expression &value) {
  *symbol_get_value_expression(symbol) = value;
  symbol->sy_weakrefr = false;
}

void symbol_set_frag(as_symbol *symbol, frag *fragment) {
  symbol->sy_frag = fragment;
  symbol->sy_weakrefr = false;
}

// Changes only the object-file symbol's name; the name table is not updated here.
void S_SET_NAME(as_symbol *symbol, std::string_view name) {
  symbol_get_quvsym(symbol)->name = notes.copy_string(name);
}

// A compact symbol stays compact unless it becomes a register. A section symbol is left alone,
// since it stands for its own section.
void S_SET_SEGMENT(as_symbol *symbol, quv_section *section) {
  if (symbol_compact_p(symbol) && section != reg_section) {
    symbol->sy_compact_section = section;
  } else if (!symbol_section_p(symbol)) {
    symbol_get_quvsym(symbol)->section = section;
  }
}

bool S_IS_DEFINED(const as_symbol *symbol) { return S_GET_SEGMENT(symbol) != undefined_section; }
bool S_IS_COMMON(const as_symbol *symbol) { return quv_is_com_section(S_GET_SEGMENT(symbol)); }
bool S_IS_EXTERNAL(const as_symbol *symbol) { return has_flag(symbol, QSF_GLOBAL); }
bool S_IS_DEBUG(const as_symbol *symbol) { return has_flag(symbol, QSF_DEBUGGING); }
bool S_IS_FUNCTION(const as_symbol *symbol) { return has_flag(symbol, QSF_FUNCTION); }
bool symbol_section_p(const as_symbol *symbol) { return has_flag(symbol, QSF_SECTION_SYM); }

bool S_IS_WEAK(const as_symbol *symbol) {
  while (symbol->sy_weakrefr) symbol = symbol->sy_value.X_add_symbol;
  return has_flag(symbol, QSF_WEAK);
}

// The compact test comes first, which guarantees an object-file symbol for the quv_is_local_label
// call at the end. Generated labels are local even under flag_keep_locals, so they are tested
// before that flag.
bool S_IS_LOCAL(const as_symbol *symbol) {
  const quv_section *section = S_GET_SEGMENT(symbol);
  if (symbol_compact_p(symbol) || section == reg_section) return true;
  if (flag_strip_local_absolute && section == absolute_section &&
      !has_flag(symbol, QSF_GLOBAL | QSF_FILE)) {
    return true;
  }
  if (S_IS_DEBUG(symbol)) return false;

  const std::string_view name = S_GET_NAME(symbol);
  if (is_generated_label_name(name)) return true;
  if (flag_keep_locals) return false;
  return quv_is_local_label(stdoutput, symbol->sy_quvsym) || (flag_mri && name.starts_with("??"));
}

// A defined weak or global symbol forces a relocation only when `strict` is set; an undefined or
// common one does so in both cases.
bool S_FORCE_RELOC(const as_symbol *symbol, bool strict) {
  if (strict && has_flag(symbol, QSF_WEAK | QSF_GLOBAL | QSF_INDIRECT_FUNCTION)) return true;
  return !S_IS_DEFINED(symbol) || S_IS_COMMON(symbol);
}

void S_SET_EXTERNAL(as_symbol *symbol) {
  // Weak wins over global, whichever is asked for first: this call leaves a weak symbol alone, and
  // S_SET_WEAK replaces a global binding.
  if (has_flag(symbol, QSF_WEAK)) return;
  if (symbol_section_p(symbol)) {
    as_warn(_("section symbols are already global"));
  } else if (S_GET_SEGMENT(symbol) == reg_section) {
    as_bad("can't make register symbol `%s' global", S_GET_NAME(symbol));
  } else {
    set_binding(symbol, QSF_GLOBAL);
  }
}

void S_CLEAR_EXTERNAL(as_symbol *symbol) {
  // A compact symbol has no binding to clear, and setting one would complete it for nothing.
  if (!symbol_compact_p(symbol) && !has_flag(symbol, QSF_WEAK)) set_binding(symbol, QSF_LOCAL);
}

void S_SET_WEAK(as_symbol *symbol) { set_binding(symbol, QSF_WEAK); }

void S_SET_THREAD_LOCAL(as_symbol *symbol) {
  if (S_IS_COMMON(symbol) && has_flag(symbol, QSF_THREAD_LOCAL)) return;
  symbol_get_quvsym(symbol)->flags |= QSF_THREAD_LOCAL;
  // An undefined symbol passes, because the section it will lie in is not known here.
  if (S_IS_FUNCTION(symbol)) {
    as_bad(_("Accessing function `%s' as thread-local object"), message_name(symbol).c_str());
  } else if (S_IS_DEFINED(symbol) && !(S_GET_SEGMENT(symbol)->flags & SEC_THREAD_LOCAL)) {
    as_bad(_("Accessing `%s' as thread-local object"), message_name(symbol).c_str());
  }
}

void S_SET_VOLATILE(as_symbol *symbol) {
  symbol_complete(symbol);
  symbol->sy_volatile = true;
}

void S_SET_WEAKREFR(as_symbol *symbol) {
  symbol_complete(symbol);
  symbol->sy_weakrefr = true;
  // The value must already lead to the target. An earlier symbol_mark_used stopped at this symbol,
  // which was not yet a weak reference, so the mark is passed on now.
  if (symbol->sy_used) symbol_mark_used(symbol->sy_value.X_add_symbol);
}

void S_SET_WEAKREFD(as_symbol *symbol) {
  S_SET_WEAK(symbol);
  symbol->sy_weakrefd = true;
}

void S_CLEAR_WEAKREFD(as_symbol *symbol) {
  // Without this test a symbol that was declared weak in its own right would lose its binding.
  if (!symbol->sy_weakrefd) return;
  symbol->sy_weakrefd = false;
  // It was weak only for the sake of its aliases.
  if (has_flag(symbol, QSF_WEAK)) set_binding(symbol, QSF_LOCAL);
}

// Using a weak reference uses its target, so the mark goes down the whole chain.
void symbol_mark_used(as_symbol *symbol) {
  symbol->sy_used = true;
  while (symbol->sy_weakrefr) {
    symbol = symbol->sy_value.X_add_symbol;
    symbol->sy_used = true;
  }
}

void symbol_mark_used_in_reloc(as_symbol *symbol) {
  symbol_complete(symbol);
  symbol->sy_used_in_reloc = true;
}

// An equate to a defined symbol counts only once resolved and marked by make_alias. An undefined
// or common one counts even before that.
bool symbol_equated_reloc_p(const as_symbol *symbol) {
  if (!symbol_equated_p(symbol)) return false;
  return (symbol->sy_resolved && symbol->sy_value.X_op_symbol) || !S_IS_DEFINED(symbol) ||
         S_IS_COMMON(symbol);
}

quv_symbol *symbol_get_quvsym(as_symbol *symbol) { return *symbol_reloc_reference(symbol); }

void symbol_set_quvsym(as_symbol *symbol, quv_symbol *quvsym) {
  if (!symbol_section_p(symbol)) *symbol_reloc_reference(symbol) = quvsym;
}

// Returns the address of the field and not its content, so a holder sees the replacement when
// symbol_set_quvsym changes it.
quv_symbol **symbol_reloc_reference(as_symbol *symbol) {
  symbol_complete(symbol);
  return &symbol->sy_quvsym;
}

elf_symbol_data &symbol_get_obj(as_symbol *symbol) {
  symbol_complete(symbol);
  if (!symbol->sy_obj) symbol->sy_obj = notes.make<elf_symbol_data>();
  return *symbol->sy_obj;
}

int &symbol_get_tc(as_symbol *symbol) { return symbol->sy_tc; }

void copy_symbol_attributes(as_symbol *destination, as_symbol *source) {
  constexpr flagword type_flags = QSF_FUNCTION | QSF_OBJECT | QSF_INDIRECT_FUNCTION;
  symbol_complete(destination);
  // Only type flags are copied, so the binding stays as it is. They are added to those already
  // there, and none is removed.
  destination->sy_quvsym->flags |= symbol_get_quvsym(source)->flags & type_flags;
  elf_copy_symbol_attributes(destination, source);
}
