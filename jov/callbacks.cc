/*
 * Supplies the functions a link calls to report what it meets, gathered in the link_callbacks
 * table at the end, and the functions that record symbol names given by options. Each callback
 * defined here returns true, so trouble is told through messages and through
 * config.make_executable, not through the result. The behaviour is steered by config, command_line
 * and link_info, and the option functions fill the name tables in link_info, one of which notice
 * consults later. Several callbacks keep counts or names in static variables, so their limits on
 * repeated reports span the whole process, not one input file.
 */
#include "jov/callbacks.h"

#include <cstring>

#include "jov/inputs/input_files.h"
#include "jov/layout/constructor_sets.h"
#include "jov/messages.h"
#include "jov/output/cross_references.h"
#include "jov/script/memory_regions.h"
#include "jov/settings.h"
#include "pallum/files.h"
#include "pallum/text.h"
#include "quv/link/link_hash.h"

namespace {

// Counted from zero by count_repeats: repeats 0 to 4 are reported in full, repeat 5 gets the
// closing "more undefined references" line, and later ones are silent.
constexpr unsigned max_undefined_reports_in_a_row = 5;
constexpr unsigned max_overflow_reports = 10;
constexpr unsigned option_table_buckets = 61;
constexpr size_t inclusion_reason_column = 30;

// Writes one map entry for a member: its name, then the file and symbol that caused it to be taken
// in. The lookup may find no entry, and then the bare name is printed; the file is left out when
// the entry yields none.
void map_archive_member(quv *member, const char *name) {
  static bool header_printed = false;
  if (!std::exchange(header_printed, true)) {
    minfo(_("Archive member included because of file (symbol)\n\n"));
  }
  minfo("%s", fill_to_column(quv_display_name(member), inclusion_reason_column,
                             inclusion_reason_column - 2));
  const quv_link_hash_entry *entry = quv_link_hash_lookup(link_info.hash, name, false, false, true);
  if (entry == nullptr) return minfo("(%s)\n", name);
  if (quv *cause = hash_entry_quv(entry)) minfo("%B ", cause);
  minfo("(%T)\n", entry->string);
}

// The name is the symbol that brought the member in, and is used for the map alone. The statement
// gets its own copy of the filename.
bool add_archive_element(quv_link_info &, quv *member, const char *name) {
  auto *input = stat_alloc<lang_input_statement>();
  input->filename = stat_strdup(member->filename);
  input->handle = member;
  jovlang_add_file(*input);
  if (config.map_file != nullptr) map_archive_member(member, name);
  trace_input(*input);
  return true;
}

// Tells a section that was sent to the absolute section from one that is absolute itself: only the
// first counts as discarded. A null section does not count either.
bool is_being_discarded(const quv_section *section) {
  return section != nullptr && !quv_is_abs_section(section) &&
         quv_is_abs_section(section->output_section);
}

bool multiple_definition(quv_link_info &, const char *name, quv *first_file,
                         quv_section *first_section, quv_vma first_value, quv *file,
                         quv_section *section, quv_vma value) {
  // A clash is ignored when either side is being discarded, since that copy will not be in the
  // output.
  if (is_being_discarded(first_section) || is_being_discarded(section)) return true;
  einfo(_("%X%C: multiple definition of `%T'\n"), file, section, value, name);
  if (first_file != nullptr)
    einfo(_("%D: first defined here\n"), first_file, first_section, first_value);
  // The exchange turns relaxation off and tells whether it was on, so the notice appears at the
  // first clash and not again while relaxation stays off.
  if (std::exchange(command_line.relax, false)) {
    einfo(_("%P: Disabling relaxation: it will not work with multiple definitions\n"));
  }
  return true;
}

// Only warns, and only under warn_common. The types are tested before the sizes because sizes are
// compared just when both symbols are common: an old size of 8 and a new one of 4 gives
// "overridden by larger common", the reverse gives "overriding smaller common", and equal sizes
// give "multiple common".
bool multiple_common(quv_link_info &, const char *name, quv *old_file, quv_link_hash_type old_type,
                     quv_vma old_size, quv *file, quv_link_hash_type type, quv_vma size) {
  if (!config.warn_common) return true;
  const auto warn = [&](const char *about_new, const char *about_old) {
    einfo(about_new, file, name);
    if (old_file != nullptr) einfo(about_old, old_file);
  };
  if (type != quv_link_hash_common) {
    warn(_("%B: warning: definition of `%T' overriding common\n"),
         _("%B: warning: common is here\n"));
  } else if (old_type != quv_link_hash_common) {
    warn(_("%B: warning: common of `%T' overridden by definition\n"),
         _("%B: warning: defined here\n"));
  } else if (old_size > size) {
    warn(_("%B: warning: common of `%T' overridden by larger common\n"),
         _("%B: warning: larger common is here\n"));
  } else if (size > old_size) {
    warn(_("%B: warning: common of `%T' overriding smaller common\n"),
         _("%B: warning: smaller common is here\n"));
  } else {
    warn(_("%B: warning: multiple common of `%T'\n"), _("%B: warning: previous common is here\n"));
  }
  return true;
}

/// Warns if asked to, and answers whether sets are being built.
bool collects_constructor(const char *name) {
  if (config.warn_constructors) einfo(_("%P: warning: global constructor %s used\n"), name);
  return config.build_constructors;
}

bool add_to_set(quv_link_info &, quv_link_hash_entry *set, quv_reloc_code_real reloc, quv *file,
                quv_section *section, quv_vma value) {
  if (!collects_constructor(set->string)) return true;
  jovctor_add_set_entry(set, reloc, {nullptr, section, value});
  // Only a set symbol still in its new state becomes undefined; one that is already defined or
  // referenced keeps its state.
  if (set->type == quv_link_hash_new) set->make_undefined(file);
  return true;
}

bool constructor_callback(quv_link_info &info, bool is_constructor, const char *name, quv *file,
                          quv_section *section, quv_vma value) {
  if (!collects_constructor(name)) return true;
  // The output format's support for the relocation is enough for any link. Support in the input
  // file's format alone will do for a final link, but not for a relocatable one.
  if (quv_reloc_type_lookup(info.output_quv, QUV_RELOC_CTOR) == nullptr &&
      (info.relocatable || quv_reloc_type_lookup(file, QUV_RELOC_CTOR) == nullptr)) {
    fatal_error(_("%P%F: QUV backend error: QUV_RELOC_CTOR unsupported\n"));
  }
  const std::string set_name =
      target_symbol_name(file, is_constructor ? "__CTOR_LIST__" : "__DTOR_LIST__");
  quv_link_hash_entry *set = quv_link_hash_lookup(info.hash, set_name, true, true, true);
  if (set->type == quv_link_hash_new) set->make_undefined(file);
  // The name is copied into the hash table's memory, so that the set entry does not depend on the
  // caller's string.
  jovctor_add_set_entry(set, QUV_RELOC_CTOR, {info.hash->memory.copy_string(name), section, value});
  return true;
}

// A null section means that no place was found; warning_callback relies on that default.
struct reference_place {
  quv_section *section = nullptr;
  quv_vma address = 0;
};

// Answers the first match, in the order of the file's sections and of the relocations within each,
// so a symbol used in many places is reported at one.
reference_place warning_find_reloc(quv *file, std::string_view symbol) {
  for (quv_section *section : quv_sections(file)) {
    for (const arelent *reloc : relocations_of(section)) {
      const quv_symbol *target = reloc->sym_ptr_ptr != nullptr ? *reloc->sym_ptr_ptr : nullptr;
      if (target != nullptr && target->name == symbol) return {section, reloc->address};
    }
  }
  return {};
}

// Names the most exact place it can: the section and address given, else a relocation found by
// searching for the symbol, else the file, else just the program. The one text compared here is
// dropped unless warn_multiple_gp is set, and the match must be exact.
bool warning_callback(quv_link_info &, const char *text, const char *symbol, quv *file,
                      quv_section *section, quv_vma address) {
  if (!config.warn_multiple_gp && std::strcmp(text, "using multiple gp values") == 0) return true;
  reference_place place{section, address};
  if (section == nullptr && file != nullptr && symbol != nullptr)
    place = warning_find_reloc(file, symbol);
  if (place.section != nullptr) {
    einfo("%C: %s%s\n", file, place.section, place.address, _("warning: "), text);
  } else if (file != nullptr) {
    einfo("%B: %s%s\n", file, _("warning: "), text);
  } else {
    einfo("%P: %s%s\n", _("warning: "), text);
  }
  return true;
}

/// How many reports in a row have named this symbol just before.
unsigned count_repeats(const char *name) {
  static std::optional<std::string> last_name;
  static unsigned repeats = 0;
  // Any other name in between restarts the count: the calls a, a, b, a answer 0, 1, 0, 0. The
  // first call of all compares with an empty optional, which equals no name.
  repeats = last_name == name ? repeats + 1 : 0;
  last_name = name;
  return repeats;
}

bool undefined_symbol(quv_link_info &, const char *name, quv *file, quv_section *section,
                      quv_vma address, bool is_error) {
  static string_set reported;
  // Under warn_once, a name seen before stops here and does not reach count_repeats.
  if (config.warn_once && !reported.emplace(name).second) return true;
  // Done before the repeat limit is looked at, so an error whose message is held back still counts
  // against the output.
  if (is_error) config.make_executable = false;

  const unsigned repeats = count_repeats(name);
  // The %C and %D formats take a file, a section and an address, while %B takes the file alone;
  // the argument lists must change with the format when the section is null.
  if (repeats < max_undefined_reports_in_a_row && section != nullptr) {
    einfo(is_error ? _("%X%C: undefined reference to `%T'\n")
                   : _("%C: warning: undefined reference to `%T'\n"),
          file, section, address, name);
  } else if (repeats < max_undefined_reports_in_a_row) {
    einfo(is_error ? _("%X%B: undefined reference to `%T'\n")
                   : _("%B: warning: undefined reference to `%T'\n"),
          file, name);
  } else if (repeats == max_undefined_reports_in_a_row && section != nullptr) {
    einfo(is_error ? _("%X%D: more undefined references to `%T' follow\n")
                   : _("%D: warning: more undefined references to `%T' follow\n"),
          file, section, address, name);
  } else if (repeats == max_undefined_reports_in_a_row) {
    einfo(is_error ? _("%X%B: more undefined references to `%T' follow\n")
                   : _("%B: warning: more undefined references to `%T' follow\n"),
          file, name);
  }
  return true;
}

// Prints the middle of a line that reloc_overflow begins and ends, hence the leading space and the
// lack of a newline in each text. Links are followed first, so the symbol described is the one
// finally meant; the plain name serves only when there is no entry.
void describe_overflow(quv_link_hash_entry *entry, const char *name, const char *reloc_name) {
  if (entry != nullptr) entry = quv_link_follow(entry);
  if (entry != nullptr && entry->is_undefined()) {
    einfo(_(" relocation truncated to fit: %s against undefined symbol `%T'"), reloc_name,
          entry->string);
  } else if (entry != nullptr && entry->is_defined()) {
    quv_section *section = entry->def.section;
    einfo(_(" relocation truncated to fit: %s against symbol `%T' defined in %A section in %B"),
          reloc_name, entry->string, section,
          quv_is_abs_section(section) ? link_info.output_quv : section->owner);
  } else {
    einfo(_(" relocation truncated to fit: %s against `%T'"), reloc_name,
          entry != nullptr ? entry->string : name);
  }
}

bool reloc_overflow(quv_link_info &, quv_link_hash_entry *entry, const char *name,
                    const char *reloc_name, quv_vma addend, quv *file, quv_section *section,
                    quv_vma address) {
  static unsigned limited_reports = 0;
  if (limited_reports > max_overflow_reports) return true;
  einfo("%X%C:", file, section, address);
  // Ten overflows are described in full. The eleventh raises the count to 11 and prints the
  // omission notice, after which the test at the top returns at once. With trace_file_tries set
  // the count never moves, so all are described.
  if (!config.trace_file_tries && ++limited_reports > max_overflow_reports) {
    einfo(_(" additional relocation overflows omitted from the output\n"));
    return true;
  }
  describe_overflow(entry, name, reloc_name);
  if (addend != 0) einfo("+%v", addend);
  einfo("\n");
  return true;
}

bool reloc_dangerous(quv_link_info &, const char *message, quv *file, quv_section *section,
                     quv_vma address) {
  einfo(_("%X%C: dangerous relocation: %s\n"), file, section, address, message);
  return true;
}

bool unattached_reloc(quv_link_info &, const char *name, quv *file, quv_section *section,
                      quv_vma address) {
  einfo(_("%X%C: reloc refers to symbol `%T' which is not being output\n"), file, section, address,
        name);
  return true;
}

// A null name marks a different kind of call, in which value carries an as-needed event instead of
// an address.
bool notice(quv_link_info &info, const char *name, quv *file, quv_section *section, quv_vma value) {
  if (name == nullptr) {
    handle_asneeded_cref(static_cast<quv_as_needed_event>(value));
    return true;
  }
  // With notice_all set, a name is printed only if it is in notice_hash, which stays null until
  // add_ysym is first used. Without it, the name is printed unchecked.
  if (!info.notice_all || (info.notice_hash != nullptr && info.notice_hash->lookup(name))) {
    einfo(quv_is_und_section(section) ? "%B: reference to %s\n" : "%B: definition of %s\n", file,
          name);
  }
  if (info.notice_all) add_cref(name, file, section);
  return true;
}

// Takes the pointer by reference so that the table is made at the first name; an option that is
// never given leaves it null.
void add_name(quv_hash_table *&table, const char *name) {
  if (table == nullptr) table = stat_alloc<quv_hash_table>(option_table_buckets);
  table->lookup(name, true, true);
}

}  // namespace

// Designated initializers must follow the order in which the members are declared, so a new
// callback has to be placed accordingly.
const quv_link_callbacks link_callbacks = {
    .add_archive_element = add_archive_element,
    .multiple_definition = multiple_definition,
    .multiple_common = multiple_common,
    .add_to_set = add_to_set,
    .constructor = constructor_callback,
    .warning = warning_callback,
    .undefined_symbol = undefined_symbol,
    .reloc_overflow = reloc_overflow,
    .reloc_dangerous = reloc_dangerous,
    .unattached_reloc = unattached_reloc,
    .notice = notice,
    .einfo = einfo_callback,
    .info = info_callback,
    .minfo = minfo_callback,
    .override_segment_assignment = jovlang_override_segment_assignment,
};

void add_wrap(const char *name) { add_name(link_info.wrap_hash, name); }

void add_ysym(const char *name) { add_name(link_info.notice_hash, name); }

// Reads names separated by white space and makes them the symbols to keep. An unreadable file is
// reported and leaves keep_hash and strip as they were.
void add_keepsyms_file(const char *filename) {
  // The value strip_some, set at the end of this function, doubles as the sign that a list was
  // read before.
  if (link_info.strip == strip_some) einfo(_("%X%P: error: duplicate retain-symbols-file\n"));
  const std::optional<std::string> contents = read_whole_file(filename);
  if (!contents) {
    quv_set_error(quv_error_system_call);
    return einfo("%X%P: %s: %E\n", filename);
  }
  link_info.keep_hash = stat_alloc<quv_hash_table>();
  // Trimming before each test means that white space at the end yields no empty name: "main
  // foo\n" gives main and foo, then the remaining newline is trimmed away and the loop ends.
  for (std::string_view rest = trim_left(*contents); !rest.empty(); rest = trim_left(rest)) {
    link_info.keep_hash->lookup(consume_while(rest, [](char c) { return !is_space(c); }), true,
                                true);
  }
  if (link_info.strip != strip_none)
    einfo(_("%P: `-retain-symbols-file' overrides `-s' and `-S'\n"));
  link_info.strip = strip_some;
}
