// Making, finding, cloning and chaining symbols.

#include "dorp/debug/ecoff.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/local_labels.h"
#include "dorp/expr/symbol.h"
#include "dorp/hash_table.h"
#include "dorp/notes.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "pallum/scope.h"
#include "quv/core/quv.h"

namespace {

// Keys are not copied by the table, so a name entered here must be a symbol's own saved text.
// symbol_new and symbol_create enter nothing; only make_named and symbol_table_insert do.
as_hash_table<as_symbol> symbols_by_name;
// Both counters leave out the nameless temporaries: symbol_compact_temp does not count what it
// makes, and symbol_complete tests for the fake name before counting.
unsigned long compact_symbols_made = 0;
unsigned long compact_symbols_completed = 0;

/// Spares sources without .eqv the search for forward references in every operand.
bool any_forward_references = false;

constexpr int max_clone_depth = 8000;
int clone_depth = 0;

// The name is compared by its text, but the one shared pointer is returned, because
// symbol_complete recognises a temporary by comparing pointers.
const char *save_name(std::string_view name) {
  return name == FAKE_LABEL_NAME ? FAKE_LABEL_NAME : notes.copy_string(name);
}

// The result is compact: it has no sy_quvsym and is in neither the chain nor the table.
// attach_quvsym later builds the full form from the compact name and section kept here.
as_symbol *make_record(std::string_view name, quv_section *section, uint64_t value,
                       frag *fragment) {
  as_symbol *symbol = notes.make<as_symbol>();
  symbol->sy_compact_name = save_name(name);
  symbol->sy_compact_section = section;
  symbol->sy_value = constant_expression(value);
  symbol->sy_frag = fragment;
  return symbol;
}

// Keeps the pointer to `name`, so the text must outlive the symbol. Failure is fatal, so callers
// need not test for null.
quv_symbol *make_quvsym(const char *name, quv_section *section) {
  quv_symbol *quvsym = quv_make_empty_symbol(stdoutput);
  if (!quvsym) as_fatal("quv_make_empty_symbol: %s", quv_errmsg(quv_get_error()));
  quvsym->name = name;
  quvsym->section = section;
  return quvsym;
}

void attach_quvsym(as_symbol *symbol) {
  symbol->sy_quvsym = make_quvsym(symbol->sy_compact_name, symbol->sy_compact_section);
  if (mips_flag_mdebug) ecoff_symbol_new_hook(symbol);
}

/// Makes a symbol and enters it under its name; compact if it is a compiler's local label.
as_symbol *make_named(std::string_view name, quv_section *section, uint64_t value, frag *fragment) {
  as_symbol *symbol;
  if (!flag_keep_locals && quv_is_local_label_name(stdoutput, name)) {
    ++compact_symbols_made;
    symbol = make_record(name, section, value, fragment);
  } else {
    symbol = symbol_new(name, section, value, fragment);
  }
  // The key points at the symbol's saved name rather than the caller's text, which need not last.
  // The length comes from `name`, as the two texts are equal.
  symbols_by_name.jam({S_GET_NAME(symbol), name.size()}, symbol);
  return symbol;
}

// `previous` and `next` must be neighbours in the chain, or null at its ends, where the root or
// last pointer is set instead. symbol_clone passes the neighbours of the symbol to be replaced,
// which drops that one from the chain.
void link_between(as_symbol *symbol, as_symbol *previous, as_symbol *next) {
  AS_ASSERT(!symbol_compact_p(symbol));
  symbol->sy_previous = previous;
  symbol->sy_next = next;
  (previous ? previous->sy_next : symbol_rootP) = symbol;
  (next ? next->sy_previous : symbol_lastP) = symbol;
}

/// Marks a symbol as one that will never be written, and so cannot be global.
void make_shadow(as_symbol *symbol) {
  // Links to itself are the mark of a shadow, and they overwrite the old neighbours, so whoever
  // still needs those must read them first.
  symbol->sy_next = symbol->sy_previous = symbol;
  S_CLEAR_EXTERNAL(symbol);
}

// A volatile symbol may have been replaced under its name since an expression took its pointer, so
// the name is looked up again. The old pointer serves if the table has no such name.
as_symbol *latest_definition(as_symbol *symbol) {
  if (!symbol || !symbol->sy_volatile) return symbol;
  as_symbol *latest = symbol_find(S_GET_NAME(symbol));
  return latest ? latest : symbol;
}

// Copies only where needed: a symbol comes back as it is unless it is a forward reference or one
// of its operands changed. Once true, `is_forward` passes down to all operands below, so a
// volatile name deep in the expression is also bound to its present definition.
as_symbol *freeze_forward_references(as_symbol *symbol, bool is_forward) {
  if (!symbol || symbol_compact_p(symbol)) return symbol;
  const depth_guard depth(clone_depth, max_clone_depth);
  if (depth.exceeded()) as_fatal(_("symbol definitions nested too deeply"));

  is_forward |= symbol->sy_forward_ref;
  as_symbol *left = symbol->sy_value.X_add_symbol;
  as_symbol *right = symbol->sy_value.X_op_symbol;
  if (is_forward) {
    left = latest_definition(left);
    right = latest_definition(right);
  }
  // sy_resolving breaks cycles: if a refers to b and b to a, the second visit to a finds the flag
  // set and does not descend again.
  if ((S_GET_SEGMENT(symbol) == expr_section || symbol->sy_forward_ref) && !symbol->sy_resolving) {
    symbol->sy_resolving = true;
    left = freeze_forward_references(left, is_forward);
    right = freeze_forward_references(right, is_forward);
    symbol->sy_resolving = false;
  }
  if (!symbol->sy_forward_ref && left == symbol->sy_value.X_add_symbol &&
      right == symbol->sy_value.X_op_symbol) {
    return symbol;
  }
  // The original keeps its operands, so that a later use can bind them afresh. The clone is a
  // shadow and is not found by name.
  as_symbol *frozen = symbol_clone(symbol, false);
  frozen->sy_value.X_add_symbol = left;
  frozen->sy_value.X_op_symbol = right;
  return frozen;
}

// Labels.

bool is_here(as_symbol *symbol) {
  // All three must match for a repeated label to count as the same one, which define_existing then
  // accepts without complaint.
  return symbol->sy_frag == frag_now && S_GET_SEGMENT(symbol) == now_seg &&
         S_GET_VALUE(symbol) == frag_now_fix();
}

/// A label for a symbol that has a size so far: a common block gets contents or grows.
void redefine_common(as_symbol *symbol) {
  quv_section *section = S_GET_SEGMENT(symbol);
  // Either an external symbol that is undefined or common, or one already placed in bss. Its value
  // is the size so far.
  const bool is_block = (!S_IS_DEBUG(symbol) && S_IS_EXTERNAL(symbol) &&
                         (!S_IS_DEFINED(symbol) || S_IS_COMMON(symbol))) ||
                        section == bss_section;
  if (is_block && now_seg == data_section) {
    symbol_set_value_now(symbol);
  } else if (is_block && (now_seg == bss_section || now_seg == section)) {
    const uint32_t offset = frag_now_fix();
    // The block only grows: with a size of 16, an offset of 24 makes it 24, while an offset of 8
    // leaves it at 16.
    if (offset > S_GET_VALUE(symbol)) S_SET_VALUE(symbol, offset);
  } else {
    as_bad(_("symbol `%s' is already defined as \"%s\"/%s%ld"), S_GET_NAME(symbol), section->name,
           "", S_GET_VALUE(symbol));
  }
}

/// Defines an existing symbol as a label. Returns the symbol that now is that label.
as_symbol *define_existing(as_symbol *symbol) {
  symbol->sy_weakrefr = false;
  // A common symbol is not taken, since a label may still give it contents or a larger size.
  const bool taken = (S_IS_DEFINED(symbol) || symbol_equated_p(symbol)) && !S_IS_COMMON(symbol);
  // Tested before `taken`, because a volatile symbol may be redefined even when it has a value.
  // The label then goes on the copy that replaces it, so callers must use the returned symbol.
  if (symbol->sy_volatile) {
    symbol = symbol_undefine(symbol);
  } else if (taken) {
    if (is_here(symbol)) return symbol;
    as_bad(_("symbol `%s' is already defined"), S_GET_NAME(symbol));
    // After the error the first definition stands, and the caller gets a fresh temporary label to
    // work with.
    return symbol_temp_new_now();
  } else if (S_GET_VALUE(symbol) != 0) {
    redefine_common(symbol);
    return symbol;
  }
  symbol_set_value_now(symbol);
  return symbol;
}

// The label becomes an expression, the common symbol plus the offset reached now. At a value of 12
// it is common+12, and it stays so when the block grows.
void place_in_mri_common(as_symbol *symbol) {
  symbol_set_value_expression(symbol,
                              symbol_expression(mri_common_symbol, S_GET_VALUE(mri_common_symbol)));
  symbol->sy_frag = &zero_address_frag;
  S_SET_SEGMENT(symbol, expr_section);
  symbol->sy_mri_common = true;
}

}  // namespace

as_symbol *symbol_create(std::string_view name, quv_section *section, uint64_t value,
                         frag *fragment) {
  as_symbol *symbol = make_record(name, section, value, fragment);
  attach_quvsym(symbol);
  return symbol;
}

// Puts the symbol in the chain but not in the table, so symbol_find will not see it until it is
// inserted.
as_symbol *symbol_new(std::string_view name, quv_section *section, uint64_t value, frag *fragment) {
  AS_ASSERT(!symbol_table_frozen);
  as_symbol *symbol = symbol_create(name, section, value, fragment);
  symbol_append(symbol);
  return symbol;
}

as_symbol *symbol_make(std::string_view name) {
  return symbol_new(name, undefined_section, 0, &zero_address_frag);
}

as_symbol *symbol_temp_new(quv_section *section, uint64_t value, frag *fragment) {
  return symbol_new(FAKE_LABEL_NAME, section, value, fragment);
}

as_symbol *symbol_temp_new_now() { return symbol_temp_new(now_seg, frag_now_fix(), frag_now); }

as_symbol *symbol_temp_make() { return symbol_make(FAKE_LABEL_NAME); }

as_symbol *symbol_compact_temp(quv_section *section, uint64_t value, frag *fragment) {
  return make_record(FAKE_LABEL_NAME, section, value, fragment);
}

// Does nothing to a full symbol, so it can be called before any use that needs sy_quvsym. Once the
// table is frozen, the symbol is completed but stays out of the chain.
void symbol_complete(as_symbol *symbol) {
  if (!symbol_compact_p(symbol)) return;
  if (symbol->sy_compact_name != FAKE_LABEL_NAME) ++compact_symbols_completed;
  attach_quvsym(symbol);
  symbol->sy_used = true;
  if (!symbol_table_frozen) symbol_append(symbol);
}

void symbol_table_insert(as_symbol *symbol) { symbols_by_name.jam(S_GET_NAME(symbol), symbol); }

void symbol_table_reserve(size_t count) { symbols_by_name.reserve(count); }

// Finding a symbol counts as a real reference and clears its weakrefd mark; symbol_find_noref
// looks without that effect.
as_symbol *symbol_find(std::string_view name) {
  as_symbol *symbol = symbols_by_name.find(name);
  if (symbol && symbol->sy_weakrefd) S_CLEAR_WEAKREFD(symbol);
  return symbol;
}

as_symbol *symbol_find_noref(std::string_view name) { return symbols_by_name.find(name); }

as_symbol *symbol_find_or_make(std::string_view name) {
  as_symbol *symbol = symbol_find(name);
  return symbol ? symbol : make_named(name, undefined_section, 0, &zero_address_frag);
}

as_symbol *symbol_clone(as_symbol *symbol, bool replace) {
  symbol_complete(symbol);
  // This copies pointers too, so the parts that each symbol must have for itself, sy_obj and
  // sy_quvsym, are made anew below.
  as_symbol *clone = notes.make<as_symbol>(*symbol);
  clone->sy_resolving = false;
  if (symbol->sy_obj) clone->sy_obj = notes.make<elf_symbol_data>(*symbol->sy_obj);
  clone->sy_quvsym = make_quvsym(S_GET_NAME(symbol), S_GET_SEGMENT(symbol));
  clone->sy_quvsym->flags = symbol->sy_quvsym->flags;
  stdoutput->xvec->_quv_copy_private_symbol_data(stdoutput, symbol->sy_quvsym, stdoutput,
                                                 clone->sy_quvsym);
  if (!replace) {
    make_shadow(clone);
    return clone;
  }
  // The clone must take over the neighbours before make_shadow overwrites the links of the old
  // symbol.
  if (symbol_in_chain(symbol)) link_between(clone, symbol->sy_previous, symbol->sy_next);
  make_shadow(symbol);
  symbol_table_insert(clone);
  return clone;
}

// Expressions that already point at the old symbol keep its value, while later lookups find the
// undefined copy. The copy is no longer volatile, so a second label of that name elsewhere is an
// error.
as_symbol *symbol_undefine(as_symbol *symbol) {
  as_symbol *copy = symbol_clone(symbol, true);
  copy->sy_volatile = false;
  copy->sy_frag = &zero_address_frag;
  symbol_set_value_expression(copy, constant_expression(0));
  S_SET_SEGMENT(copy, undefined_section);
  return copy;
}

void S_SET_FORWARD_REF(as_symbol *symbol) {
  // freeze_forward_references returns compact symbols untouched, so the mark would have no effect
  // on one.
  symbol_complete(symbol);
  symbol->sy_forward_ref = any_forward_references = true;
}

as_symbol *symbol_clone_if_forward_ref(as_symbol *symbol) {
  return any_forward_references ? freeze_forward_references(symbol, false) : symbol;
}

as_symbol *colon(std::string_view name) {
  if (!quv_is_local_label_name(stdoutput, name)) dollar_label_clear();

  as_symbol *symbol = symbol_find(name);
  symbol = symbol ? define_existing(symbol) : make_named(name, now_seg, frag_now_fix(), frag_now);
  // The common symbol itself is left out, or its value would refer to itself.
  if (mri_common_symbol && symbol != mri_common_symbol) place_in_mri_common(symbol);

  // A label that belongs to a common block has no place that the back end could move.
  if (S_GET_SEGMENT(symbol) == now_seg) mips_define_label(symbol);
  return symbol;
}

void symbol_append(as_symbol *symbol) { link_between(symbol, symbol_lastP, nullptr); }

void symbol_prepend(as_symbol *symbol) { link_between(symbol, nullptr, symbol_rootP); }

// The symbol's own links stay as they were, but its neighbours no longer point back, which is how
// symbol_in_chain tells that it is gone.
void symbol_remove(as_symbol *symbol) {
  (symbol->sy_previous ? symbol->sy_previous->sy_next : symbol_rootP) = symbol->sy_next;
  (symbol->sy_next ? symbol->sy_next->sy_previous : symbol_lastP) = symbol->sy_previous;
}

bool symbol_in_chain(const as_symbol *symbol) {
  if (!symbol->sy_next) return symbol == symbol_lastP;
  // A shadow must be ruled out first: being linked to itself, it would pass the second test.
  return !symbol_shadow_p(symbol) && symbol->sy_next->sy_previous == symbol;
}

// Compact symbols are not in the chain, so they are reached through the table; unnamed compact
// temporaries are in neither.
void resolve_local_symbol_values() {
  symbols_by_name.for_each([](as_symbol *symbol) {
    if (symbol_compact_p(symbol)) resolve_symbol_value(symbol);
  });
}

void symbol_print_statistics(std::FILE *stream) {
  std::fprintf(stream, "%lu mini local symbols created, %lu converted\n", compact_symbols_made,
               compact_symbols_completed);
}
