// Resolving one symbol: a table says what happens when each class of symbol meets each kind of
// entry.

#include <algorithm>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/core/queries.h"
#include "quv/core/reloc.h"
#include "quv/link/generic_link.h"

namespace {

constexpr unsigned max_common_alignment_power = 4;

enum link_row_class { R_UNDEF, R_UNDEFWEAK, R_DEF, R_DEFWEAK, R_COMMON, R_INDIRECT, R_WARN, R_SET };

enum link_action_kind : uint8_t {
  A_UNDEF,
  A_WEAKUNDEF,
  A_DEFINE,
  A_DEFWEAK,
  A_COMMON,
  A_REF,     ///< Mark a defined symbol as referenced.
  A_COMREF,  ///< A common symbol meets a definition.
  A_COMDEF,  ///< A definition replaces a common symbol.
  A_NONE,
  A_BIGCOM,  ///< Two common symbols: the larger wins.
  A_MULTDEF,
  A_MULTIND,
  A_INDIRECT,
  A_COMIND,  ///< An alias replaces a common symbol.
  A_SET,
  A_MKWARN,
  A_WARN,
  A_CONDWARN,  ///< Warn now if it has been referenced, else later.
  A_CYCLE,     ///< Try again on the entry that this one stands for.
  A_REFCYCLE,
  A_WARNCYCLE,
};

// clang-format off
constexpr link_action_kind link_action[8][8] = {
  // new        undefined   undefweak   defined     defweak     common    indirect    warning
  {A_UNDEF,     A_NONE,     A_UNDEF,    A_REF,      A_REF,      A_NONE,   A_REFCYCLE, A_WARNCYCLE},
  {A_WEAKUNDEF, A_NONE,     A_NONE,     A_REF,      A_REF,      A_NONE,   A_REFCYCLE, A_WARNCYCLE},
  {A_DEFINE,    A_DEFINE,   A_DEFINE,   A_MULTDEF,  A_DEFINE,   A_COMDEF, A_MULTDEF,  A_CYCLE},
  {A_DEFWEAK,   A_DEFWEAK,  A_DEFWEAK,  A_NONE,     A_NONE,     A_NONE,   A_NONE,     A_CYCLE},
  {A_COMMON,    A_COMMON,   A_COMMON,   A_COMREF,   A_COMMON,   A_BIGCOM, A_REFCYCLE, A_WARNCYCLE},
  {A_INDIRECT,  A_INDIRECT, A_INDIRECT, A_MULTDEF,  A_INDIRECT, A_COMIND, A_MULTIND,  A_CYCLE},
  {A_MKWARN,    A_WARN,     A_WARN,     A_CONDWARN, A_CONDWARN, A_WARN,   A_CONDWARN, A_NONE},
  {A_SET,       A_SET,      A_SET,      A_SET,      A_SET,      A_SET,    A_CYCLE,    A_CYCLE},
};
// clang-format on

link_row_class classify(flagword flags, const quv_section *section) {
  if (quv_is_ind_section(section) || (flags & QSF_INDIRECT)) return R_INDIRECT;
  if (flags & QSF_WARNING) return R_WARN;
  if (flags & QSF_CONSTRUCTOR) return R_SET;
  if (quv_is_und_section(section)) return (flags & QSF_WEAK) ? R_UNDEFWEAK : R_UNDEF;
  if (flags & QSF_WEAK) return R_DEFWEAK;
  return quv_is_com_section(section) ? R_COMMON : R_DEF;
}

/// 'I' or 'D' for a name like "_GLOBAL_.I.x" or "__GLOBAL_$D$x", else 0.
char constructor_letter_of_underscored(std::string_view name) {
  consume_while(name, [](char c) { return c == '_'; });
  if (!consume(name, "GLOBAL_") || name.size() < 3 || name[0] != name[2]) return 0;
  return name[1] == 'I' || name[1] == 'D' ? name[1] : 0;
}

/// Every definition is asked, and few names begin with '_', so that is settled first and in line.
char constructor_letter(const char *text) {
  return text[0] == '_' ? constructor_letter_of_underscored(text) : 0;
}

void make_undefined(quv_link_info &info, quv *input, quv_link_hash_entry *entry) {
  entry->make_undefined(input);
  quv_link_add_undef(info.hash, entry);
}

void mark_referenced(quv_link_info &info, quv_link_hash_entry *entry) {
  if (!info.hash->is_referenced(entry)) entry->next_undef = entry;
}

/// Nearly every symbol is a reference, or a plain definition of what is new or still undefined:
/// those actions are taken here, before any resolution is made for the symbol. Answers false,
/// having done nothing, for the rest, and for every symbol of a table that takes the general way.
/// Forced in line, since nearly every symbol comes here.
[[gnu::always_inline]] inline bool settle_directly(quv_link_info &info, quv *input,
                                                   quv_section *section, quv_vma value,
                                                   bool collect, link_action_kind action,
                                                   quv_link_hash_entry *entry) {
  if (info.hash->takes_general_way) return false;
  switch (action) {
  case A_NONE: return true;
  case A_UNDEF: make_undefined(info, input, entry); return true;
  case A_REF: mark_referenced(info, entry); return true;
  case A_DEFINE:
    // What `resolution::define` does when no weak definition is replaced and no constructor named.
    if (entry->type == quv_link_hash_defweak || (collect && constructor_letter(entry->string))) {
      return false;
    }
    entry->define(section, value);
    return true;
  default: return false;
  }
}

/// One incoming symbol on its way to an entry.
struct resolution {
  quv_link_info &info;
  quv *input;
  quv_section *section;
  quv_vma value;
  const char *string;
  bool copy;
  bool collect;
  link_row_class row;
  quv_link_hash_entry *entry;
  quv_link_hash_entry **result;

  bool run();

private:
  bool define(quv_link_hash_type type);
  bool enlarge_common();
  bool report_common_meeting(quv_link_hash_type type, quv_vma size);
  bool report_multiple_definition();
  bool make_indirect();
  void make_warning();
  bool warn(const char *text, quv *file);
};

bool resolution::run() {
  for (;; entry = entry->ind.link) {
    switch (link_action[row][entry->type]) {
    case A_NONE: return true;
    case A_UNDEF: make_undefined(info, input, entry); return true;
    case A_REF: mark_referenced(info, entry); return true;
    case A_WEAKUNDEF:
      entry->type = quv_link_hash_undefweak;
      entry->undef = {input, input};
      return true;
    case A_DEFINE: return define(quv_link_hash_defined);
    case A_DEFWEAK: return define(quv_link_hash_defweak);
    case A_COMMON:
      if (entry->type == quv_link_hash_new) quv_link_add_undef(info.hash, entry);
      quv_link_make_common(entry, input, section, value);
      return true;
    case A_COMREF: return report_common_meeting(quv_link_hash_common, value);
    case A_COMDEF:
      return report_common_meeting(quv_link_hash_defined, 0) && define(quv_link_hash_defined);
    case A_BIGCOM: return enlarge_common();
    case A_MULTDEF: return report_multiple_definition();
    case A_MULTIND:
      return std::string_view(entry->ind.link->string) == string || report_multiple_definition();
    case A_INDIRECT: return make_indirect();
    case A_COMIND: return report_common_meeting(quv_link_hash_indirect, 0) && make_indirect();
    case A_SET:
      return info.callbacks->add_to_set(info, entry, QUV_RELOC_CTOR, input, section, value);
    case A_WARN: return warn(string, hash_entry_quv(entry));
    case A_CONDWARN:
      if (info.hash->is_referenced(entry)) return warn(string, hash_entry_quv(entry));
      [[fallthrough]];
    case A_MKWARN: make_warning(); return true;
    case A_CYCLE: break;
    case A_REFCYCLE: mark_referenced(info, entry); break;
    case A_WARNCYCLE:
      if (entry->ind.warning != nullptr && !warn(entry->ind.warning, input)) return false;
      entry->ind.warning = nullptr;
      break;
    }
  }
}

bool resolution::define(quv_link_hash_type type) {
  // The weak definition that this one replaces has already been listed.
  const bool listed = entry->type == quv_link_hash_defweak;
  entry->type = type;
  entry->def = {section, value};
  const char letter = collect && !listed ? constructor_letter(entry->string) : 0;
  return letter == 0 ||
         info.callbacks->constructor(info, letter == 'I', entry->string, input, section, value);
}

bool resolution::enlarge_common() {
  if (!report_common_meeting(quv_link_hash_common, value)) return false;
  if (value > entry->common.size) quv_link_make_common(entry, input, section, value);
  return true;
}

bool resolution::report_common_meeting(quv_link_hash_type type, quv_vma size) {
  const quv_vma old_size = entry->type == quv_link_hash_common ? entry->common.size : 0;
  return info.callbacks->multiple_common(info, entry->string, hash_entry_quv(entry), entry->type,
                                         old_size, input, type, size);
}

bool resolution::report_multiple_definition() {
  if (info.allow_multiple_definition) return true;
  const bool is_alias = entry->type == quv_link_hash_indirect;
  quv_section *first_section = is_alias ? &quv_ind_section : entry->def.section;
  const quv_vma first_value = is_alias ? 0 : entry->def.value;
  if (quv_is_abs_section(first_section) && quv_is_abs_section(section) && first_value == value) {
    return true;
  }
  return info.callbacks->multiple_definition(info, entry->string, first_section->owner,
                                             first_section, first_value, input, section, value);
}

bool resolution::make_indirect() {
  quv_link_hash_entry *target =
      quv_wrapped_link_hash_lookup(input, info, string, true, copy, false);
  if (quv_link_leads_to(target, entry)) {
    _quv_error_handler(_("%B: indirect symbol `%s' to `%s' is a loop"), input, entry->string,
                       string);
    return quv_fail(quv_error_invalid_operation);
  }
  if (target->type == quv_link_hash_new) {
    target->make_undefined(input);
    quv_link_add_undef(info.hash, target);
  }
  const bool was_known = entry->type != quv_link_hash_new;
  entry->make_indirect(target);
  if (!was_known) return true;
  // Whoever mentioned the alias has in effect referred to the target.
  row = R_UNDEF;
  return run();
}

void resolution::make_warning() {
  quv_link_hash_entry *wrapper = info.hash->new_entry();
  *wrapper = *entry;
  wrapper->type = quv_link_hash_warning;
  wrapper->ind = {entry, copy ? info.hash->memory.copy_string(string) : string};
  info.hash->replace(entry, wrapper);
  if (result != nullptr) *result = wrapper;
}

bool resolution::warn(const char *text, quv *file) {
  return info.callbacks->warning(info, text, entry->string, file, nullptr, 0);
}

}  // namespace

void quv_link_make_common(quv_link_hash_entry *entry, quv *input, quv_section *section,
                          quv_size_type size) {
  if (section->owner != input) {
    section =
        quv_make_section_old_way(input, section == &quv_com_section ? "COMMON" : section->name);
    section->flags = SEC_ALLOC;
  }
  entry->type = quv_link_hash_common;
  entry->common = {size, section};
  entry->common_alignment_power = std::min(quv_log2(size), max_common_alignment_power);
}

bool _quv_generic_link_add_one_symbol(quv_link_info &info, quv *input, const char *name,
                                      flagword flags, quv_section *section, quv_vma value,
                                      const char *string, bool copy, bool collect,
                                      quv_link_hash_entry **result) {
  const link_row_class row = classify(flags, section);
  quv_link_hash_entry *entry = result != nullptr ? *result : nullptr;
  if (entry == nullptr) {
    entry = row == R_UNDEF || row == R_UNDEFWEAK
                ? quv_wrapped_link_hash_lookup(input, info, name, true, copy, false)
                : quv_link_hash_lookup(info.hash, name, true, copy, false);
  }
  const bool traced =
      info.notice_all || (info.notice_hash != nullptr && info.notice_hash->lookup(name) != nullptr);
  if (traced && !info.callbacks->notice(info, entry->string, input, section, value)) return false;
  if (result != nullptr) *result = entry;
  return settle_directly(info, input, section, value, collect, link_action[row][entry->type],
                         entry) ||
         resolution{info, input, section, value, string, copy, collect, row, entry, result}.run();
}

namespace {

/// Apart, so that a plain symbol settled directly does not set up for the whole resolution.
[[gnu::noinline]] bool resolve_plain_symbol(quv_link_info &info, quv *input, quv_section *section,
                                            quv_vma value, bool collect, link_row_class row,
                                            quv_link_hash_entry *entry) {
  return resolution{info, input, section, value, nullptr, false, collect, row, entry, nullptr}
      .run();
}

}  // namespace

bool _quv_generic_link_add_plain_symbol(quv_link_info &info, quv *input, quv_section *section,
                                        quv_vma value, bool collect, quv_link_hash_entry *entry) {
  const link_row_class row = quv_is_und_section(section) ? R_UNDEF : R_DEF;
  return settle_directly(info, input, section, value, collect, link_action[row][entry->type],
                         entry) ||
         resolve_plain_symbol(info, input, section, value, collect, row, entry);
}
