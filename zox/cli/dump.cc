// "dump" and "append": copying target memory, or a value, to a file.

#include <algorithm>
#include <span>

#include "pallum/files.h"
#include "quv/core/quv.h"
#include "zox/base/errors.h"
#include "zox/base/paths.h"
#include "zox/cli/completion.h"
#include "zox/cli/registration.h"
#include "zox/expr/evaluate.h"
#include "zox/output/printing.h"
#include "zox/target/memory.h"
#include "zox/value/value.h"

namespace {

/// How the bytes are written.
struct dump_format {
  /// The object-file library's name for the image format; null for raw bytes.
  const char *image_target = nullptr;
  bool append = false;
};

cmd_list dump_cmdlist, srec_cmdlist, ihex_cmdlist, tekhex_cmdlist, binary_dump_cmdlist;
cmd_list append_cmdlist, binary_append_cmdlist;

std::string consume_file_name(std::string_view &args) {
  if (args.empty()) error(_("Missing filename."));
  return tilde_expanded(consume_word(args));
}

void write_raw_file(const std::string &name, bool append, std::span<const zox_byte> bytes) {
  if (!append) {
    const std::string_view text(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    if (!write_whole_file(name, text)) perror_with_name(name);
    return;
  }
  unique_stream file = open_stream(name, "ab");
  if (!file) perror_with_name(name);
  const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file.get()) == 1;
  if (!written || !close_stream(std::move(file))) perror_with_name(name);
}

const char *library_complaint() { return quv_errmsg(quv_get_error()); }

void write_image_file(const std::string &name, const char *target, CORE_ADDR address,
                      std::span<const zox_byte> bytes) {
  quv_ptr image(quv_openw(name, target));
  if (!image) error(_("Failed to open %s: %s."), name.c_str(), library_complaint());
  if (!quv_set_format(image.get(), quv_object)) {
    error(_("quv_openw_with_cleanup: %s."), library_complaint());
  }

  quv_section *section = quv_make_section_anyway_with_flags(
      image.get(), ".newsec", SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS);
  section->size = bytes.size();
  section->vma = section->lma = address;
  // A handle that could not be written stays with `image`, which takes its partial file with it.
  if (!quv_set_section_contents(image.get(), section, bytes, 0) || !quv_close(image.get())) {
    error(_("Failed to write %s: %s."), name.c_str(), library_complaint());
  }
  static_cast<void>(image.release());
}

void write_file(const std::string &name, const dump_format &format, CORE_ADDR address,
                std::span<const zox_byte> bytes) {
  if (format.image_target) {
    write_image_file(name, format.image_target, address, bytes);
  } else {
    write_raw_file(name, format.append, bytes);
  }
}

/// Reads a block at a time, so that a wild range ends at its first bad address rather than in an
/// allocation that cannot be met.
std::vector<zox_byte> read_range(CORE_ADDR start, ULONGEST length) {
  constexpr ULONGEST block_size = 64 * 1024;
  std::vector<zox_byte> bytes;
  while (bytes.size() < length) {
    poll_quit();
    const size_t done = bytes.size();
    bytes.resize(done + std::min(block_size, length - done));
    read_memory(start + done, std::span(bytes).subspan(done));
  }
  return bytes;
}

void dump_memory_to_file(std::string_view args, const dump_format &format) {
  const std::string name = consume_file_name(args);
  if (args.empty()) error(_("Missing start address."));
  const std::string_view start_text = consume_word(args);
  if (args.empty()) error(_("Missing stop address."));

  const CORE_ADDR start = parse_and_eval_address(start_text);
  const CORE_ADDR stop = parse_and_eval_address(args);
  if (start >= stop) error(_("Invalid memory address range (start >= end)."));
  write_file(name, format, start, read_range(start, stop - start));
}

void dump_value_to_file(std::string_view args, const dump_format &format) {
  const std::string name = consume_file_name(args);
  if (args.empty()) error(_("No value to %s."), format.append ? "append" : "dump");
  value *result = parse_and_eval(args);
  if (!result) error(_("Invalid expression."));

  CORE_ADDR address = 0;
  if (value_is_lvalue(result)) {
    address = value_address(result);
  } else if (format.image_target) {
    warning(_("value is not an lval: address assumed to be zero"));
  }
  write_file(name, format, address, value_contents(result));
}

void add_dump_commands(cmd_list &list, dump_format format, std::string_view memory_doc,
                       std::string_view value_doc) {
  auto dump_memory = [format](std::string_view args, bool) { dump_memory_to_file(args, format); };
  auto dump_value = [format](std::string_view args, bool) { dump_value_to_file(args, format); };
  set_cmd_completer(add_cmd("memory", class_none, dump_memory, memory_doc, list),
                    filename_completer);
  set_cmd_completer(add_cmd("value", class_none, dump_value, value_doc, list), filename_completer);
}

void add_dump_prefix(const char *name, const char *prefixname, const char *complaint,
                     const char *doc, cmd_list &prefixlist, cmd_list &list) {
  add_prefix_cmd(name, &list == &cmdlist ? class_data : class_none,
                 list_subcommands(complaint, prefixlist, prefixname), doc, prefixlist, prefixname,
                 unknown_words::refuse, list);
}

void add_dump_family() {
  add_dump_prefix("dump", "dump ", _("\"dump\" must be followed by a subcommand.\n\n"),
                  _("Dump target code/data to a local file."), dump_cmdlist, cmdlist);
  add_dump_commands(dump_cmdlist, {},
                    _("Write contents of memory to a raw binary file.\n"
                      "Arguments are FILE START STOP.  Writes the contents of memory within the\n"
                      "range [START .. STOP) to the specifed FILE in raw target ordered bytes."),
                    _("Write the value of an expression to a raw binary file.\n"
                      "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION to\n"
                      "the specified FILE in raw target ordered bytes."));

  add_dump_prefix(
      "binary", "dump binary ", _("\"dump binary\" must be followed by a subcommand.\n"),
      _("Write target code/data to a raw binary file."), binary_dump_cmdlist, dump_cmdlist);
  add_dump_commands(binary_dump_cmdlist, {},
                    _("Write contents of memory to a raw binary file.\n"
                      "Arguments are FILE START STOP.  Writes the contents of memory\n"
                      "within the range [START .. STOP) to the specifed FILE in binary format."),
                    _("Write the value of an expression to a raw binary file.\n"
                      "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION\n"
                      "to the specified FILE in raw target ordered bytes."));

  add_dump_prefix("srec", "dump srec ", _("\"dump srec\" must be followed by a subcommand.\n"),
                  _("Write target code/data to an srec file."), srec_cmdlist, dump_cmdlist);
  add_dump_commands(srec_cmdlist, {.image_target = "srec"},
                    _("Write contents of memory to an srec file.\n"
                      "Arguments are FILE START STOP.  Writes the contents of memory\n"
                      "within the range [START .. STOP) to the specifed FILE in srec format."),
                    _("Write the value of an expression to an srec file.\n"
                      "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION\n"
                      "to the specified FILE in srec format."));

  add_dump_prefix("ihex", "dump ihex ", _("\"dump ihex\" must be followed by a subcommand.\n"),
                  _("Write target code/data to an intel hex file."), ihex_cmdlist, dump_cmdlist);
  add_dump_commands(ihex_cmdlist, {.image_target = "ihex"},
                    _("Write contents of memory to an ihex file.\n"
                      "Arguments are FILE START STOP.  Writes the contents of memory within\n"
                      "the range [START .. STOP) to the specifed FILE in intel hex format."),
                    _("Write the value of an expression to an ihex file.\n"
                      "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION\n"
                      "to the specified FILE in intel hex format."));

  add_dump_prefix("tekhex", "dump tekhex ",
                  _("\"dump tekhex\" must be followed by a subcommand.\n"),
                  _("Write target code/data to a tekhex file."), tekhex_cmdlist, dump_cmdlist);
  add_dump_commands(tekhex_cmdlist, {.image_target = "tekhex"},
                    _("Write contents of memory to a tekhex file.\n"
                      "Arguments are FILE START STOP.  Writes the contents of memory\n"
                      "within the range [START .. STOP) to the specifed FILE in tekhex format."),
                    _("Write the value of an expression to a tekhex file.\n"
                      "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION\n"
                      "to the specified FILE in tekhex format."));
}

void add_append_family() {
  add_dump_prefix("append", "append ", _("\"append\" must be followed by a subcommand.\n\n"),
                  _("Append target code/data to a local file."), append_cmdlist, cmdlist);
  add_dump_commands(append_cmdlist, {.append = true},
                    _("Append contents of memory to a raw binary file.\n"
                      "Arguments are FILE START STOP.  Writes the contents of memory within the\n"
                      "range [START .. STOP) to the specifed FILE in raw target ordered bytes."),
                    _("Append the value of an expression to a raw binary file.\n"
                      "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION to\n"
                      "the specified FILE in raw target ordered bytes."));

  add_dump_prefix(
      "binary", "append binary ", _("\"append binary\" must be followed by a subcommand.\n"),
      _("Append target code/data to a raw binary file."), binary_append_cmdlist, append_cmdlist);
  add_dump_commands(binary_append_cmdlist, {.append = true},
                    _("Append contents of memory to a raw binary file.\n"
                      "Arguments are FILE START STOP.  Writes the contents of memory within the\n"
                      "range [START .. STOP) to the specifed FILE in raw target ordered bytes."),
                    _("Append the value of an expression to a raw binary file.\n"
                      "Arguments are FILE EXPRESSION.  Writes the value of EXPRESSION\n"
                      "to the specified FILE in raw target ordered bytes."));
}

}  // namespace

void _initialize_cli_dump() {
  add_dump_family();
  add_append_family();
  register_restore_command();
}
