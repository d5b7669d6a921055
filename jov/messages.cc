/*
 * Turns message formats and their arguments into text and prints it. The templates in the header
 * and the variadic callbacks here both end in vfinfo, which has a message_formatter expand the
 * whole text before anything is written. Codes can also act: one clears config.make_executable at
 * once, and another ends the run after the text is out. Two pieces of state last from one message
 * to the next: the function header printed last and a hook waiting for the next message.
 */
#include "jov/messages.h"

#include <cinttypes>
#include <cstdarg>
#include <utility>

#include "jov/script/scanner.h"
#include "jov/script/statements.h"
#include "jov/settings.h"
#include "pallum/demangle/demangle.h"
#include "pallum/process.h"
#include "pallum/text.h"
#include "quv/elf/object.h"
#include "quv/link/generic_link.h"

namespace {

/// What the last "In function" header named, so that a run of messages shares one.
struct function_header {
  const quv *file = nullptr;
  // Copies, so that comparing with a later position does not depend on how long the library keeps
  // its strings.
  std::string source;
  std::string function;
};
// Shared by all formatters. Resetting it to an empty value makes the next %C with a known function
// print its header again.
function_header last_header;

// Expands one message, using up the arguments from left to right. It holds only a view of them, so
// the list must outlive it.
class message_formatter {
public:
  explicit message_formatter(std::span<const message_argument> arguments) : arguments_(arguments) {}

  void format(std::string_view format) {
    // Each round copies the text before a code, expands the code and drops both. In "a%sb" the
    // code is at 1, so 3 characters go and "b" remains; for %ld and %lu the l is skipped as well.
    // A '%' that ends the format is no code and stays as text.
    for (size_t percent; (percent = format.find('%')) < format.size() - 1 && !format.empty();) {
      text += format.substr(0, percent);
      const bool is_long =
          format.substr(percent).starts_with("%ld") || format.substr(percent).starts_with("%lu");
      append_code(format[percent + 1 + is_long]);
      format.remove_prefix(percent + 2 + is_long);
    }
    text += format;
  }

  std::string text;
  bool fatal = false;

private:
  template <typename Type>
  Type next() {
    // A missing argument or one of another type ends the run here, before std::get could throw.
    // Integers of every width are held as uint64_t, so number codes ask for that type.
    info_assert(!arguments_.empty() && std::holds_alternative<Type>(arguments_.front().value));
    const Type value = std::get<Type>(arguments_.front().value);
    arguments_ = arguments_.subspan(1);
    return value;
  }

  // Expands a format of its own with separate arguments, leaving the outer ones untouched. Only
  // the text comes back: a %F in the inner format would not make the outer message fatal.
  void append(const char *inner_format, const auto &...arguments) {
    const std::initializer_list<message_argument> list{arguments...};
    message_formatter inner(list);
    inner.format(inner_format);
    text += inner.text;
  }

  void append_code(char code) {
    switch (code) {
    case '%': text += '%'; break;
    case 'A': append_section(next<quv_section *>()); break;
    case 'B': append_file(); break;
    case 'C':
    case 'D':
    case 'G': append_source_position(code); break;
    case 'E': text += quv_errmsg(quv_get_error()); break;
    case 'F': fatal = true; break;
    case 'I': append_input(*next<const lang_input_statement *>()); break;
    case 'P': text += program_name; break;
    case 'R': append_relocation(*next<const arelent *>()); break;
    case 'S': append_script_position(); break;
    // Copied into a string because the demangler needs a terminated name, which a view does not
    // promise.
    case 'T': append_symbol(std::string(next<std::string_view>())); break;
    case 'V': string_appendf(text, "%016" PRIx64, next<uint64_t>()); break;
    case 'W':
      // 0x1000 is six characters long, so it gets four blanks in front.
      string_appendf(text, "%10s", string_printf("0x%" PRIx64, next<uint64_t>()).c_str());
      break;
    case 'X': config.make_executable = false; break;
    // The cast restores the sign: -1 was widened to 64 one bits when the argument was made.
    case 'd': text += std::to_string(static_cast<int64_t>(next<uint64_t>())); break;
    case 's': text += next<std::string_view>(); break;
    case 'u': text += std::to_string(next<uint64_t>()); break;
    case 'v': string_appendf(text, "%" PRIx64, next<uint64_t>()); break;
    // An unknown code is printed as written and uses up no argument.
    default: text += {'%', code};
    }
  }

  // A member of an ELF section group is followed by the group's name, as in ".text[foo]". The
  // owner is checked before the ELF data is read, and a null section adds nothing.
  void append_section(const quv_section *section) {
    if (section == nullptr) return;
    text += section->name;
    if (!elf_has_tdata(section->owner) || (section->flags & SEC_GROUP) != 0) return;
    if (const elf_section_data *data = elf_data(section); data && elf_rare_data(*data).group_name) {
      append("[%s]", elf_rare_data(*data).group_name);
    }
  }

  /// A file that is no longer open is given by its name.
  void append_file() {
    if (std::holds_alternative<std::string_view>(arguments_.front().value)) return append_code('s');
    const quv *file = next<quv *>();
    text +=
        file != nullptr ? quv_display_name(file) : string_printf(_("%s generated"), program_name);
  }

  // An archive member appears as "(libx.a)a.o". Any other input shows its file name in parentheses
  // only when that differs from the first name.
  void append_input(const lang_input_statement &input) {
    const quv *archive = input.handle != nullptr ? input.handle->my_archive : nullptr;
    if (archive != nullptr) append("(%s)", archive->filename);
    text += input.local_sym_name();
    if (archive == nullptr && input.local_sym_name() != input.filename)
      append(" (%s)", input.filename);
  }

  void append_relocation(const arelent &reloc) {
    append("%s+0x%v (type %s)", (*reloc.sym_ptr_ptr)->name, reloc.addend, reloc.howto->name);
  }

  void append_script_position() {
    const script_position &position = jovlex_position;
    if (position.defsym != nullptr) {
      append("--defsym %s", position.defsym);
    } else if (!position.file_name.empty()) {
      append("%s:%u", position.file_name, position.line);
    } else {
      append(_("built in linker script:%u"), position.line);
    }
  }

  // A null name arrives here as an empty one, since message_argument turns null text into "".
  void append_symbol(const std::string &name) {
    text += name.empty()        ? _("no symbol")
            : config.demangling ? demangled_or_plain(name.c_str())
                                : name;
  }

  // Needs a known function. The header is left out if file and function are unchanged and the
  // source is the same or unknown.
  void append_function_header(quv *file, const quv_source_location &place) {
    if (last_header.file == file && last_header.function == place.function &&
        (place.file == nullptr || last_header.source == place.file)) {
      return;
    }
    append(_("%B: In function `%T':\n"), file, place.function);
    last_header = {file, place.file != nullptr ? place.file : "", place.function};
  }

  void append_source_position(char code) {
    quv *file = next<quv *>();
    quv_section *section = next<quv_section *>();
    const quv_vma offset = next<uint64_t>();
    quv_source_location place;
    // Without a file or a section, or when the lookup finds nothing, place stays empty and the
    // position falls back to section and offset.
    if (file != nullptr && section != nullptr) {
      place = quv_find_nearest_line(file, section, symbols_of(file), offset).value_or(place);
    }

    if (code == 'C' && place.function != nullptr) {
      append_function_header(file, place);
    } else {
      append("%B:", file);
      last_header = {};
    }
    // With %D, a known line gives "a.o:x.c:12", a line of 0 gives "a.o:x.c:(.text+0x10)", and an
    // unknown source gives "a.o:(.text+0x10)".
    if (place.file != nullptr) append("%s:", place.file);
    if (code == 'G' && place.function != nullptr) {
      append_symbol(place.function);
    } else if (place.file != nullptr && place.line != 0) {
      append("%u", place.line);
    } else {
      append("(%A+0x%v)", section, offset);
    }
  }

  std::span<const message_argument> arguments_;
};

/// Takes from a variable argument list what the codes of the format ask for.
std::vector<message_argument> collect_arguments(std::string_view format, va_list list) {
  std::vector<message_argument> arguments;
  // %C, %D and %G take a file, a section and an offset, so the order of these tests must match the
  // order in which append_source_position asks for them. The 'l' stands for %ld and %lu. Stepping
  // by 2 keeps the second half of "%%" from starting a code.
  for (size_t at = format.find('%'); at != format.npos; at = format.find('%', at + 2)) {
    const char code = char_at(format, at + 1);
    if (contains("BCDG", code)) arguments.emplace_back(va_arg(list, quv *));
    if (contains("ACDG", code)) arguments.emplace_back(va_arg(list, quv_section *));
    if (contains("CDGVWvl", code)) arguments.emplace_back(va_arg(list, quv_vma));
    if (contains("Ts", code)) arguments.emplace_back(va_arg(list, const char *));
    if (code == 'R') arguments.emplace_back(va_arg(list, const arelent *));
    if (code == 'd') arguments.emplace_back(va_arg(list, int));
    if (code == 'u') arguments.emplace_back(va_arg(list, unsigned));
  }
  return arguments;
}

void (*before_next_message)() = nullptr;

}  // namespace

// A second call replaces a hook that has not run yet.
void run_before_next_message(void (*hook)()) { before_next_message = hook; }

void vfinfo(std::FILE *stream, const char *format, std::span<const message_argument> arguments,
            bool is_diagnostic) {
  if (before_next_message != nullptr) std::exchange(before_next_message, nullptr)();
  message_formatter message(arguments);
  message.format(format);
  // Keeps earlier standard output ahead of the diagnostic when both go to the same place.
  if (stream == stderr) std::fflush(stdout);
  std::fwrite(message.text.data(), 1, message.text.size(), stream);
  if (is_diagnostic && config.fatal_warnings) config.make_executable = false;
  if (message.fatal) xexit(1);
}

std::FILE *map_stream() { return config.map_file; }

void jov_abort(code_position where) {
  einfo(_("%P: internal error: aborting at %s line %d in %s\n"), where.file, where.line,
        where.function);
  einfo(_("%P%F: please report this bug\n"));
  // The %F above already ends the run; this call keeps the promise of [[noreturn]].
  xexit(1);
}

void info_assert(bool holds, code_position where) {
  if (!holds) fatal_error(_("%F%P: internal error %s %d\n"), where.file, where.line);
}

void einfo_callback(const char *format, ...) {
  va_list list;
  va_start(list, format);
  vfinfo(stderr, format, collect_arguments(format, list), true);
  va_end(list);
}

void info_callback(const char *format, ...) {
  va_list list;
  va_start(list, format);
  vfinfo(stdout, format, collect_arguments(format, list), false);
  va_end(list);
}

void minfo_callback(const char *format, ...) {
  if (config.map_file == nullptr) return;
  va_list list;
  va_start(list, format);
  vfinfo(config.map_file, format, collect_arguments(format, list), false);
  va_end(list);
}

std::string demangled_or_plain(const char *name) {
  return quv_demangle(link_info.output_quv, name, DMO_PARAMS | DMO_ANSI).value_or(name);
}

// `limit` must not exceed `column`, or the unsigned subtraction could wrap. With column 16 and
// limit 14, a text of 5 characters gets 11 blanks, and one of 15 is followed by a new line with
// 16.
std::string fill_to_column(std::string_view text, size_t column, size_t limit) {
  if (text.size() > limit) return concat(text, "\n", std::string(column, ' '));
  return concat(text, std::string(column - text.size(), ' '));
}

// Source positions in messages come through here too. The failure text names the file with %B,
// which reads no symbols, so it cannot lead back here.
quv_symbol_table symbols_of(quv *file) {
  if (!quv_generic_link_read_symbols(file))
    fatal_error(_("%B%F: could not read symbols: %E\n"), file);
  return quv_outsymbols(file);
}

// The section must have an owner. An empty list is a valid answer; only a missing one is fatal.
quv_reloc_list relocations_of(quv_section *section) {
  quv *file = section->owner;
  std::optional<quv_reloc_list> relocations =
      quv_canonicalize_reloc(file, section, symbols_of(file));
  if (!relocations) fatal_error(_("%B%F: could not read relocs: %E\n"), file);
  return std::move(*relocations);
}
