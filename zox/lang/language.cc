// The registry of languages, the current language, and the settings "language", "check type",
// "check range" and "case-sensitive".

#include "zox/lang/language.h"

#include <array>
#include <cstring>
#include <map>

#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/expr/expression.h"
#include "zox/frame/stack.h"
#include "zox/output/printing.h"
#include "zox/symtab/symfile.h"
#include "zox/symtab/symtab.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"

enum language_mode language_mode = language_mode_auto;
// This and the next two hold the values in force. Each has a mode below that decides whether a
// change of language may overwrite it.
check_setting range_check = check_off;
check_setting type_check = check_off;
case_setting case_sensitivity = case_sensitive_on;
const char lang_frame_mismatch_warn[] = "Warning: the current language does not match this frame.";

namespace {

// Holds the addresses of the definitions in order of registration. Searches take the first match,
// so the order decides between entries that share an id.
std::vector<const language_defn *> languages;
std::vector<const char *> language_names;
// The chosen word as the "language" command stores it. set_language_setting turns it into a
// language; the word by itself changes nothing.
const char *language_setting = "auto";
std::string language_help;

// An automatic setting follows the current language, while a manual one keeps the user's choice
// through language changes.
enum class setting_mode { automatic, manual };
setting_mode range_mode = setting_mode::automatic;
setting_mode type_mode = setting_mode::automatic;
setting_mode case_mode = setting_mode::automatic;

constexpr const char *check_words[] = {"on", "off", "warn", "auto"};
constexpr const char *case_words[] = {"on", "off", "auto"};
const char *type_setting = "auto";
const char *range_setting = "auto";
const char *case_setting_text = "auto";

// Must run after every change of current_language, since the effective values are copies and not
// looked up through it. Manual settings are left alone.
void set_type_range_case() {
  if (range_mode == setting_mode::automatic) range_check = current_language->range_check;
  if (type_mode == setting_mode::automatic) type_check = current_language->type_check;
  if (case_mode == setting_mode::automatic) case_sensitivity = current_language->case_sensitivity;
}

// Answers null for a value outside the enumeration, which show_check turns into an internal error.
const char *check_word(check_setting value) {
  switch (value) {
  case check_on: return "on";
  case check_warn: return "warn";
  case check_off: return "off";
  }
  return nullptr;
}

void show_language(ui_file *stream) {
  if (language_mode == language_mode_auto)
    fprintf_filtered(stream, _("The current source language is \"auto; currently %s\".\n"),
                     current_language->name);
  else
    fprintf_filtered(stream, _("The current source language is \"%s\".\n"), current_language->name);
  // A mismatch with the frame is worth a warning only when the user fixed the language by hand. A
  // frame whose language is unknown gives nothing to compare with.
  if (language_mode == language_mode_manual) {
    const language frame_language = get_frame_language();
    if (frame_language != language_unknown && frame_language != current_language->language)
      fprintf_filtered(stream, "%s\n", lang_frame_mismatch_warn);
  }
}

void set_language_setting(bool) {
  const language_defn *chosen = nullptr;
  // The search goes by name and not by id, because "auto" and "local" share one id.
  for (const language_defn *lang : languages)
    if (std::strcmp(lang->name, language_setting) == 0) {
      chosen = lang;
      break;
    }
  if (!chosen)
    internal_error(__FILE__, __LINE__, _("Couldn't find language `%s' in known languages list."),
                   language_setting);
  // Covers "local" as well. The language comes from the selected frame if that is known, otherwise
  // from set_initial_language.
  if (chosen->language == language_auto) {
    language_mode = language_mode_auto;
    const language frame_language = get_frame_language();
    if (frame_language != language_unknown)
      set_language(frame_language);
    else
      set_initial_language();
  } else {
    // Sets current_language directly, so the type, range and case values have to be refreshed here
    // by hand. In the branch above set_language does it.
    language_mode = language_mode_manual;
    current_language = chosen;
    set_type_range_case();
  }
  // The user has just asked for this language, so it counts as expected and a brief language_info
  // stays silent about it.
  expected_language = current_language;
}

// Runs again for each added language, rebuilding the help text from the start so that it lists all
// languages known so far.
void register_language_setting() {
  language_help =
      "Set the current source language.\nThe currently understood settings are:\n\nlocal or auto "
      "   Automatic setting based on source file\n";
  for (const language_defn *lang : languages) {
    if (lang->language <= language_auto) continue;
    char line[128];
    // A language named "ada" gives "Use the Ada language" after a name column 16 wide. A longer
    // line is cut to fit the buffer. The cast is needed because toupper is undefined for negative
    // char values.
    std::snprintf(line, sizeof line, "%-16s Use the %c%s language\n", lang->name,
                  std::toupper(static_cast<unsigned char>(lang->name[0])), lang->name + 1);
    language_help += line;
  }
  add_setshow_enum_cmd("language", class_support, language_names, language_setting, setlist,
                       showlist,
                       {.set_doc = language_help,
                        .show_doc = _("Show the current source language."),
                        .on_set = set_language_setting,
                        .on_show = [](ui_file *stream, bool, cmd_element &, const char *) {
                          show_language(stream);
                        }});
}

/// The texts of one of the checks, each whole so that it can be translated.
struct check_texts {
  // The two unrecognized texts differ in use: the setting one is a format that takes the user's
  // word, the value one is printed as it is.
  const char *mismatch;
  const char *unrecognized_setting;
  const char *shown;
  const char *shown_automatic;
  const char *unrecognized_value;
};

// N_ only marks a text for translation, as a constant cannot call the translator. The code that
// prints it must wrap it in _().
constexpr check_texts type_texts = {
    .mismatch = N_("the current type check setting does not match the language.\n"),
    .unrecognized_setting = N_("Unrecognized type check setting: \"%s\""),
    .shown = N_("Type checking is \"%s\".\n"),
    .shown_automatic = N_("Type checking is \"auto; currently %s\".\n"),
    .unrecognized_value = N_("Unrecognized type check setting."),
};

constexpr check_texts range_texts = {
    .mismatch = N_("the current range check setting does not match the language.\n"),
    .unrecognized_setting = N_("Unrecognized range check setting: \"%s\""),
    .shown = N_("Range checking is \"%s\".\n"),
    .shown_automatic = N_("Range checking is \"auto; currently %s\".\n"),
    .unrecognized_value = N_("Unrecognized range check setting."),
};

// Compares the value in force with the language's own, whatever the mode.
void warn_case_mismatch() {
  if (case_sensitivity != current_language->case_sensitivity)
    warning(_("the current case sensitivity setting does not match the language.\n"));
}

// Serves both the type and the range check: mode and value are the caller's variables and are
// written here. With a language default of off, "on" stores check_on, makes the mode manual and
// then warns of the mismatch. The warning does not undo the choice.
void set_check(const char *text, setting_mode &mode, check_setting &value,
               check_setting language_default, const check_texts &texts) {
  // Taking the language's default at once matters, because set_type_range_case will not run again
  // until the language changes.
  if (std::strcmp(text, "auto") == 0) {
    mode = setting_mode::automatic;
    value = language_default;
    return;
  }
  if (std::strcmp(text, "on") == 0)
    value = check_on;
  else if (std::strcmp(text, "warn") == 0)
    value = check_warn;
  else if (std::strcmp(text, "off") == 0)
    value = check_off;
  else
    internal_error(__FILE__, __LINE__, _(texts.unrecognized_setting), text);
  // Reached only with a recognized word, so a bad one cannot leave the mode manual.
  mode = setting_mode::manual;
  if (value != language_default) warning("%s", _(texts.mismatch));
}

void show_check(ui_file *stream, const char *text, setting_mode mode, check_setting value,
                check_setting language_default, const check_texts &texts) {
  // In manual mode the user's own word is shown. In automatic mode that word would be just "auto",
  // so the value in force is turned back into a word.
  if (mode == setting_mode::manual) {
    fprintf_filtered(stream, _(texts.shown), text);
  } else {
    const char *word = check_word(value);
    if (!word) internal_error(__FILE__, __LINE__, "%s", _(texts.unrecognized_value));
    fprintf_filtered(stream, _(texts.shown_automatic), word);
  }
  if (value != language_default) warning("%s", _(texts.mismatch));
}

// Follows the same steps as set_check, but has no "warn" and works on the case variables directly.
void set_case(bool) {
  if (std::strcmp(case_setting_text, "auto") == 0) {
    case_mode = setting_mode::automatic;
    case_sensitivity = current_language->case_sensitivity;
    return;
  }
  if (std::strcmp(case_setting_text, "on") == 0)
    case_sensitivity = case_sensitive_on;
  else if (std::strcmp(case_setting_text, "off") == 0)
    case_sensitivity = case_sensitive_off;
  else
    internal_error(__FILE__, __LINE__, _("Unrecognized case-sensitive setting: \"%s\""),
                   case_setting_text);
  case_mode = setting_mode::manual;
  warn_case_mismatch();
}

void show_case(ui_file *stream) {
  // now stays null for a value that is neither on nor off. That matters only in automatic mode,
  // because manual mode prints the user's word.
  const char *now = case_sensitivity == case_sensitive_on    ? "on"
                    : case_sensitivity == case_sensitive_off ? "off"
                                                             : nullptr;
  if (case_mode == setting_mode::automatic && !now)
    internal_error(__FILE__, __LINE__, _("Unrecognized case-sensitive setting."));
  if (case_mode == setting_mode::manual)
    fprintf_filtered(stream, _("Case sensitivity in name search is \"%s\".\n"), case_setting_text);
  else
    fprintf_filtered(stream, _("Case sensitivity in name search is \"auto; currently %s\".\n"),
                     now);
  warn_case_mismatch();
}

// The pseudo-languages "auto", "local" and "unknown".

void unk_lang_parser(parser_state &) {
  error(_("Attempted to parse an expression with unknown language"));
}

// With no language to ask, strings are made of the architecture's char and truth values are int.
language_arch_info unknown_language_arch_info(zoxarch *arch) {
  language_arch_info info;
  info.string_char_type = builtin_type(arch)->bt_char;
  info.bool_type_default = builtin_type(arch)->bt_int;
  return info;
}

// Fills the handlers with functions that raise an error, so code may call them through
// current_language without testing for null even before a real language is chosen. demangle stays
// null, which language_demangle tests for.
language_defn pseudo_language(const char *name, language id) {
  return {
      .name = name,
      .language = id,
      .parser = unk_lang_parser,
      .printchar =
          [](int, type *, ui_file *) {
            error(_("internal error - unimplemented function unk_lang_printchar called."));
          },
      .printstr =
          [](ui_file *, type *, byte_span, std::optional<size_t>, const char *, bool,
             const value_print_options &) {
            error(_("internal error - unimplemented function unk_lang_printstr called."));
          },
      .emit_char =
          [](int, type *, ui_file *, int) {
            error(_("internal error - unimplemented function unk_lang_emit_char called."));
          },
      .print_type =
          [](type *, std::string_view, ui_file *, int, int) {
            error(_("internal error - unimplemented function unk_lang_print_type called."));
          },
      .val_print = [](type *, byte_span, LONGEST, CORE_ADDR, ui_file *, int,
                      const value_print_options &) -> int {
        error(_("internal error - unimplemented function unk_lang_val_print called."));
      },
      .value_print = [](value *, ui_file *, const value_print_options &) -> int {
        error(_("internal error - unimplemented function unk_lang_value_print called."));
      },
      .name_of_this = "this",
      .demangle = nullptr,
      .op_print_tab = [] { return std::span<const op_print>(); },
      .language_arch_info = unknown_language_arch_info,
  };
}

const language_defn unknown_language_defn = pseudo_language("unknown", language_unknown);
const language_defn auto_language_defn = pseudo_language("auto", language_auto);
// Shares its id with "auto", so choosing either one gives automatic mode. A search by id finds
// whichever was registered first.
const language_defn local_language_defn = pseudo_language("local", language_auto);

}  // namespace

// Before any language is chosen, the unknown one is in force.
const language_defn *current_language = &unknown_language_defn;
// The language the user has last been told of or has asked for. Comparing it with current_language
// shows whether there is a change to report.
const language_defn *expected_language = &unknown_language_defn;

namespace {

/// Each architecture's primitive types of every language, made when first asked for.
const language_arch_info &arch_info(const language_defn *lang, zoxarch *arch) {
  // References into a map stay valid when other architectures are added, so callers may hold on to
  // the result.
  static std::map<const zoxarch *, std::array<language_arch_info, nr_languages>> tables;
  // An architecture's row is filled once, for the languages registered at that moment. One added
  // later would find an empty entry, so registration has to come before the first lookup. A
  // language without the hook also keeps an empty entry.
  auto [slot, made] = tables.try_emplace(arch);
  if (made)
    for (const language_defn *each : languages)
      if (each->language_arch_info) slot->second[each->language] = each->language_arch_info(arch);
  return slot->second[lang->language];
}

}  // namespace

void default_print_typedef(type *, symbol *, ui_file *) { error(_("Language not supported.")); }

// The index is printed by the current language, so an index of 3 typically reads "[3] = " and an
// enumerator or character takes that language's form.
void default_print_array_index(value *index, ui_file *stream, const value_print_options &options) {
  fprintf_filtered(stream, "[");
  current_language->value_print(index, stream, options);
  fprintf_filtered(stream, "] = ");
}

struct value_string default_get_string(value *, std::optional<LONGEST>) {
  error(_("Getting a string is unsupported in this language."));
}

void add_language(const language_defn &lang) {
  // Checked before anything is stored, so a definition that was not filled in properly does not
  // reach the list.
  if (lang.magic != language_magic) {
    fprintf_unfiltered(zox_stderr, "Magic number of %s language struct wrong\n", lang.name);
    internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
  }
  // Only the address is kept, so the definition must live as long as the program uses languages.
  languages.push_back(&lang);
  language_names.assign(1, nullptr);
  language_names.clear();
  for (const language_defn *each : languages) language_names.push_back(each->name);
  // Registers the command anew so that its help covers the language just added.
  register_language_setting();
}

// Answers the id that was in force before, which lets a caller switch for a while and then restore
// it. An id with no registered language changes nothing. Neither the mode nor expected_language is
// touched.
language set_language(language id) {
  const language previous = current_language ? current_language->language : language_unknown;
  if (const language_defn *found = language_def(id)) {
    current_language = found;
    set_type_range_case();
  }
  return previous;
}

// The first registered match wins. Null means that no language with this id has been added.
const language_defn *language_def(language id) {
  for (const language_defn *lang : languages)
    if (lang->language == id) return lang;
  return nullptr;
}

const char *language_str(language id) {
  const language_defn *lang = language_def(id);
  return lang ? lang->name : "Unknown";
}

// The name must match exactly, case included. "auto" and "local" both answer language_auto.
language language_enum(std::string_view name) {
  for (const language_defn *lang : languages)
    if (name == lang->name) return lang->language;
  return language_unknown;
}

void language_info(bool brief) {
  // A brief call reports only a change since the last report. Recording the language on the next
  // line keeps the same change from being announced twice.
  if (brief && current_language == expected_language) return;
  expected_language = current_language;
  printf_unfiltered(_("Current language:  %s\n"), language_setting);
  show_language(zox_stdout);
  if (brief) return;
  printf_unfiltered(_("Type checking:     %s\n"), type_setting);
  show_check(zox_stdout, type_setting, type_mode, type_check, current_language->type_check,
             type_texts);
  printf_unfiltered(_("Range checking:    %s\n"), range_setting);
  show_check(zox_stdout, range_setting, range_mode, range_check, current_language->range_check,
             range_texts);
  printf_unfiltered(_("Case sensitivity:  %s\n"), case_setting_text);
  show_case(zox_stdout);
}

namespace {

// Even with the check off the message is printed, as plain text on the error stream. "warn" makes
// it a warning and "on" raises it as an error. The last line is for a value outside the
// enumeration.
void report_check(check_setting check, const char *format, va_list args) {
  switch (check) {
  case check_off: {
    std::string text = string_vprintf(format, args);
    fprintf_filtered(zox_stderr, "%s\n", text.c_str());
    return;
  }
  case check_warn: vwarning(format, args); return;
  case check_on: verror(format, args);
  }
  internal_error(__FILE__, __LINE__, _("bad switch"));
}

}  // namespace

void range_error(const char *format, ...) {
  va_list args;
  va_start(args, format);
  report_check(range_check, format, args);
  va_end(args);
}

// Differs from range_error only in the setting that decides how serious the message is.
void type_error(const char *format, ...) {
  va_list args;
  va_start(args, format);
  report_check(type_check, format, args);
  va_end(args);
}

// Each language that has a hook is asked in turn, and the first nonzero address ends the search.
// Zero means that none of them recognized the code at pc.
CORE_ADDR skip_language_trampoline(frame_info *frame, CORE_ADDR pc) {
  for (const language_defn *lang : languages)
    if (lang->skip_trampoline)
      if (CORE_ADDR target = lang->skip_trampoline(frame, pc)) return target;
  return 0;
}

std::optional<std::string> language_demangle(const language_defn *lang, std::string_view mangled,
                                             int options) {
  // A missing language and one without a demangler give the same empty answer, so callers need not
  // tell them apart.
  if (!lang || !lang->demangle) return std::nullopt;
  return lang->demangle(mangled, options);
}

std::optional<std::string> language_class_name_from_physname(const language_defn *lang,
                                                             std::string_view physname) {
  if (!lang || !lang->class_name_from_physname) return std::nullopt;
  return lang->class_name_from_physname(physname);
}

// A language without this hook answers false.
bool language_pass_by_reference(type *argument) {
  return current_language->pass_by_reference && current_language->pass_by_reference(argument);
}

// In C++ the size of a reference is that of the object it refers to: for an int& this is the size
// of int, not of an address. The target may be a typedef itself and is resolved again before its
// length is read.
LONGEST language_sizeof_length(const language_defn *lang, type *of) {
  of = check_typedef(of);
  if (of->code() == TYPE_CODE_REF && lang->language == language_cplus)
    of = check_typedef(of->target_type());
  return of->length;
}

type *language_lookup_primitive_type_by_name(const language_defn *lang, zoxarch *arch,
                                             std::string_view name) {
  // The list may contain null entries and types without a name, so both are tested before the
  // comparison.
  for (type *primitive : arch_info(lang, arch).primitive_type_vector)
    if (primitive && primitive->name() && name == primitive->name()) return primitive;
  return nullptr;
}

type *language_string_char_type(const language_defn *lang, zoxarch *arch) {
  return arch_info(lang, arch).string_char_type;
}

type *language_bool_type(const language_defn *lang, zoxarch *arch) {
  const language_arch_info &info = arch_info(lang, arch);
  // A language may name its truth type by a symbol, which is then looked up in the program. It is
  // used only if it really is a boolean once typedefs are resolved, and the type is returned under
  // its own name. Otherwise the built-in default applies.
  if (info.bool_type_symbol)
    if (symbol *found = lookup_symbol(info.bool_type_symbol, nullptr, VAR_DOMAIN, nullptr)) {
      type *named = symbol_type(found);
      if (named && check_typedef(named)->code() == TYPE_CODE_BOOL) return named;
    }
  return info.bool_type_default;
}

const char *language_word_break_characters() { return current_language->word_break_characters; }

void _initialize_language() {
  // The "check" prefixes come first because "type" and "range" are added to their lists below.
  add_prefix_cmd(
      "check", class_none,
      list_subcommands("\"set check\" must be followed by the name of a check subcommand.\n",
                       setchecklist, "set check "),
      _("Set the status of the type/range checker."), setchecklist, "set check ",
      unknown_words::refuse, setlist);
  add_alias_cmd("c", "check", class_none, alias_kind::abbreviation, setlist);
  add_alias_cmd("ch", "check", class_none, alias_kind::abbreviation, setlist);
  add_prefix_cmd("check", class_none, show_all_settings(showchecklist),
                 _("Show the status of the type/range checker."), showchecklist, "show check ",
                 unknown_words::refuse, showlist);
  add_alias_cmd("c", "check", class_none, alias_kind::abbreviation, showlist);
  add_alias_cmd("ch", "check", class_none, alias_kind::abbreviation, showlist);

  add_setshow_enum_cmd("type", class_support, check_words, type_setting, setchecklist,
                       showchecklist,
                       {.set_doc = _("Set type checking.  (on/warn/off/auto)"),
                        .show_doc = _("Show type checking.  (on/warn/off/auto)"),
                        .on_set =
                            [](bool) {
                              // current_language is read when the command runs, not when it is
                              // registered, so the default compared is that of the language then
                              // in force.
                              set_check(type_setting, type_mode, type_check,
                                        current_language->type_check, type_texts);
                            },
                        .on_show =
                            [](ui_file *stream, bool, cmd_element &, const char *) {
                              show_check(stream, type_setting, type_mode, type_check,
                                         current_language->type_check, type_texts);
                            }});
  add_setshow_enum_cmd("range", class_support, check_words, range_setting, setchecklist,
                       showchecklist,
                       {.set_doc = _("Set range checking.  (on/warn/off/auto)"),
                        .show_doc = _("Show range checking.  (on/warn/off/auto)"),
                        .on_set =
                            [](bool) {
                              set_check(range_setting, range_mode, range_check,
                                        current_language->range_check, range_texts);
                            },
                        .on_show =
                            [](ui_file *stream, bool, cmd_element &, const char *) {
                              show_check(stream, range_setting, range_mode, range_check,
                                         current_language->range_check, range_texts);
                            }});
  add_setshow_enum_cmd(
      "case-sensitive", class_support, case_words, case_setting_text, setlist, showlist,
      {.set_doc = _("Set case sensitivity in name search.  (on/off/auto)"),
       .show_doc = _("Show case sensitivity in name search.  (on/off/auto)"),
       .help_doc = _("For Fortran the default is off; for other languages the default is on."),
       .on_set = set_case,
       .on_show = [](ui_file *stream, bool, cmd_element &, const char *) { show_case(stream); }});

  // "auto" goes in before "local" so that a search for their shared id finds "auto".
  add_language(auto_language_defn);
  add_language(local_language_defn);
  add_language(unknown_language_defn);
  language_setting = "auto";
  set_language(language_auto);
  // Until a program or a frame says otherwise, automatic mode stands for C.
  set_language(language_c);
  // Startup has picked the language by itself, so marking it as expected keeps a brief
  // language_info from reporting it as a change.
  expected_language = current_language;
}

// Asks the languages in order of registration and takes the first name offered. Languages without
// the hook are passed over, and no answer at all means that none of them knows the program's entry
// point.
std::optional<std::string> language_main_name() {
  for (const language_defn *lang : languages) {
    if (!lang->main_name) continue;
    if (std::optional<std::string> name = lang->main_name()) return name;
  }
  return std::nullopt;
}
