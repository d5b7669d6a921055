/*
 * Gives the command line tools a common start, output path, message format and end. `start_tool`
 * must run first, since it sets the program name that messages open with and prepares the library.
 * Normal output collects in the one buffer behind `tool_output`, and the message functions flush
 * it before they write to the error stream. The fatal variants print like their non-fatal twins
 * and then exit, while a normal end goes through `finish_tool`, which checks that the output was
 * really written.
 */
#include "tandriks/common/tool.h"

#include <getopt.h>

#include <cerrno>

#include "pallum/config.h"
#include "pallum/demangle/demangle.h"
#include "pallum/process.h"
#include "quv/core/quv.h"
#include "tandriks/common/targets.h"

const char *program_name = "";

namespace {

void report_library_message(const char *format, va_list arguments) {
  // Hands over the pending output before the library's own handler prints.
  tool_output().flush();
  _quv_default_error_handler(format, arguments);
}

}  // namespace

// The order matters: `program_name` is set before the steps that can fail, because `fatal` prints
// it, and the library is initialised before its handler and default target are set.
argument_list start_tool(int argc, char **argv) {
  bind_message_domain("tandriks");
  program_name = argv[0];
  xmalloc_set_program_name(program_name);
  argument_list arguments = expandargv(argc, argv);
  quv_init();
  quv_set_error_handler(report_library_message);
  set_default_quv_target();
  return arguments;
}

output_buffer &tool_output() {
  // Created at the first call and shared by all later ones.
  static output_buffer buffer(stdout);
  return buffer;
}

void finish_tool(int status) {
  tool_output().flush();
  // `fflush` reports only the failure of this last write. `ferror` also catches one from earlier,
  // such as a disk that filled up halfway through.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) fatal("stdout: %s", xstrerror(errno));
  xexit(status);
}

void report(const char *format, va_list arguments) {
  const std::string message = string_vprintf(format, arguments);
  tool_output().flush();
  std::fprintf(stderr, "%s: %s\n", program_name, message.c_str());
}

void non_fatal(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report(format, arguments);
  va_end(arguments);
}

void fatal(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report(format, arguments);
  va_end(arguments);
  xexit(EXIT_FAILURE);
}

// Reads the library's current error, so call it before another library call can replace that
// error.
void quv_nonfatal(const char *text) {
  if (text != nullptr) {
    non_fatal("%s: %s", text, quv_errmsg(quv_get_error()));
  } else {
    non_fatal("%s", quv_errmsg(quv_get_error()));
  }
}

void quv_fatal(const char *text) {
  quv_nonfatal(text);
  xexit(EXIT_FAILURE);
}

void quv_nonfatal_message(const char *filename, const quv *file, const quv_section *section,
                          const char *format, ...) {
  // Builds its own prefix instead of using `report`, to give "tool:file[section]: detail: error".
  // `filename` wins over the handle's name, and the section appears only when there is a handle.
  std::string message = concat(program_name, ":");
  if (filename != nullptr) {
    message += filename;
  } else if (file != nullptr) {
    message += quv_display_name(file);
  }
  if (file != nullptr && section != nullptr) string_appendf(message, "[%s]", section->name);
  if (format != nullptr) {
    va_list arguments;
    va_start(arguments, format);
    message += ": " + string_vprintf(format, arguments);
    va_end(arguments);
  }
  tool_output().flush();
  std::fprintf(stderr, "%s: %s\n", message.c_str(), quv_errmsg(quv_get_error()));
}

bool check_format_or_report(quv *file, quv_format format) {
  std::vector<const char *> candidates;
  if (quv_check_format_matches(file, format, &candidates)) return true;
  // This also flushes the tool's output, which `list_matching_formats` does not do itself.
  quv_nonfatal(file->filename);
  if (!candidates.empty()) list_matching_formats(candidates);
  return false;
}

void list_matching_formats(std::span<const char *const> names) {
  std::fprintf(stderr, _("%s: Matching formats:"), program_name);
  for (const char *name : names) std::fprintf(stderr, " %s", name);
  std::fputc('\n', stderr);
}

void print_version(const char *tool_name) {
  tool_output().printf("KRO %s %s\n", tool_name, quv_version_text);
  tool_output().printf("%s\n%s\n", _(KALDRUNEX_COPYRIGHT), _(KALDRUNEX_NOTICE));
  finish_tool(EXIT_SUCCESS);
}

quv_vma parse_vma(const char *text, const char *option) {
  const char *end;
  const quv_vma value = quv_scan_vma(text, &end, 0);
  // The scan must consume the whole text: "12z" stops at the 'z' and is fatal.
  if (*end != '\0') fatal(_("%s: bad number: %s"), option, text);
  return value;
}

void take_demangle_option(bool &demangle, const char *style) {
  demangle = true;
  // A bare option turns demangling on and leaves the current style alone.
  if (style == nullptr) return;
  const demangling_style known = cplus_demangle_name_to_style(style);
  if (known == unknown_demangling) fatal(_("unknown demangling style `%s'"), style);
  cplus_demangle_set_style(known);
}

std::vector<std::string> read_options(argument_list &arguments, const char *short_options,
                                      const option *long_options,
                                      function_ref<void(int code, const char *argument)> take) {
  // getopt_long may reorder these pointers to move operands behind the options, which is why the
  // operands are the range from `optind` to `argc` afterwards. `optind` is a global of getopt, so
  // a scan goes on from wherever it stands.
  std::vector<char *> argv = argument_pointers(arguments);
  const int argc = arguments.size();
  for (int code;
       (code = getopt_long(argc, argv.data(), short_options, long_options, nullptr)) != -1;) {
    take(code, optarg);
  }
  return {argv.begin() + optind, argv.begin() + argc};
}

std::optional<std::string> demangle_for_display(const quv *file, std::string_view name) {
  // An empty name is answered here, without asking the library.
  if (name.empty()) return std::nullopt;
  return quv_demangle(file, name, DMO_PARAMS | DMO_ANSI);
}
