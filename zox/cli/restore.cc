// "restore": loading a file's contents into target memory.

#include <algorithm>
#include <span>

#include "pallum/files.h"
#include "quv/core/quv.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/base/paths.h"
#include "zox/cli/completion.h"
#include "zox/cli/registration.h"
#include "zox/expr/evaluate.h"
#include "zox/output/printing.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

namespace {

// Copies a file's contents into the memory of a running target, either as raw bytes or section by
// section from an object file. `restore_command` parses the arguments into a `restore_request` and
// hands it to one of the two readers, which both write through `store`. START and END select a
// half-open range in the file's own addresses, and the offset is added only when a target address
// is formed. A failed write gives a warning, while a file that can't be read ends the command with
// an error.
struct restore_request {
  std::string file_name;
  bool binary = false;
  CORE_ADDR offset = 0;  ///< Added to every address.
  CORE_ADDR start = 0;   ///< The part wanted, in the file's own addresses.
  CORE_ADDR end = 0;     ///< 0 for no end.

  // Caps the wanted end at `limit`: with a limit of 0x200, an end of 0x300 or of 0 gives 0x200,
  // and 0x180 stays.
  CORE_ADDR end_within(CORE_ADDR limit) const { return end != 0 ? std::min(end, limit) : limit; }
};

// Arguments are positional and each is read only if text is left, so START can't be given without
// OFFSET.
restore_request parse_request(std::string_view args) {
  if (args.empty()) error(_("Missing filename."));
  restore_request request{.file_name = tilde_expanded(consume_word(args))};
  request.binary = consume(args, "binary");
  if (!args.empty()) request.offset = parse_and_eval_address(consume_word(args));
  if (!args.empty()) request.start = parse_and_eval_long(consume_word(args));
  if (!args.empty()) {
    // END takes the rest of the line and may contain blanks, while OFFSET and START are one word
    // each.
    request.end = parse_and_eval_long(args);
    // An END of 0 is refused here as well, even with a START of 0, so 0 in the field can stand for
    // no end.
    if (request.end <= request.start) error(_("Start must be less than end."));
  }
  return request;
}

// A failure doesn't stop the command, so the sections after it are still tried.
void store(CORE_ADDR address, std::span<const zox_byte> bytes) {
  if (const int failure = target_write_memory(address, bytes)) {
    warning(_("restore: memory write failed (%s)."), safe_strerror(failure));
  }
}

void restore_binary_file(const restore_request &request) {
  const std::optional<std::string> contents = read_whole_file(request.file_name);
  if (!contents) perror_with_name(request.file_name);
  // Also refuses an empty file, since 0 <= 0. After this test `start` lies inside the contents and
  // the range below can't be empty.
  if (contents->size() <= request.start) {
    error(_("Start address is greater than length of binary file %s."), request.file_name.c_str());
  }

  const CORE_ADDR end = request.end_within(contents->size());
  printf_filtered(_("Restoring binary file %s into memory (0x%lx to 0x%lx)\n"),
                  request.file_name.c_str(), request.start + request.offset, end + request.offset);
  const auto *bytes = reinterpret_cast<const zox_byte *>(contents->data());
  // A position in the file serves as its address: with offset 0x8000, start 0x10 and end 0x20, 16
  // bytes go to 0x8010.
  store(request.start + request.offset, {bytes + request.start, bytes + end});
}

void restore_section(quv *file, quv_section *section, const restore_request &request) {
  const CORE_ADDR section_end = section->vma + section->size;
  // Both ends are half-open: a section at 0x1000 of size 0x200 is skipped for a start of 0x1200 or
  // an end of 0x1000.
  if (section_end <= request.start || (request.end != 0 && section->vma >= request.end)) {
    printf_filtered(_("skipping section %s...\n"), section->name);
    return;
  }

  // Clips the section to the range. For that section, start 0x1100 and end 0x1180 take 0x80 bytes
  // from index 0x100; an offset of 0x4000 sends them to 0x5100.
  const CORE_ADDR first = std::max(request.start, section->vma);
  const CORE_ADDR last = request.end_within(section_end);
  const std::optional<std::vector<zox_byte>> bytes = quv_malloc_and_get_section(file, section);
  if (!bytes) {
    error(_("Failed to read quv file %s: '%s'."), file->filename, quv_errmsg(quv_get_error()));
  }

  printf_filtered(_("Restoring section %s (0x%lx to 0x%lx)"), section->name, section->vma,
                  section_end);
  if (request.offset != 0 || request.start != 0 || request.end != 0) {
    printf_filtered(_(" into memory (%s to %s)\n"),
                    paddress(target_zoxarch, first + request.offset),
                    paddress(target_zoxarch, last + request.offset));
  } else {
    puts_filtered("\n");
  }
  // An empty section above `start` passes the skip test with `first` equal to `last`, and nothing
  // is written for it.
  if (first < last)
    store(first + request.offset, std::span(*bytes).subspan(first - section->vma, last - first));
}

void restore_object_file(const restore_request &request) {
  const char *name = request.file_name.c_str();
  quv_ptr file(quv_openr(name, nullptr));
  if (!file) error(_("Failed to open %s: %s."), name, quv_errmsg(quv_get_error()));
  if (!quv_check_format(file.get(), quv_object))
    error(_("'%s' is not a recognized file format."), name);
  for (quv_section *section : quv_sections(file.get())) {
    // Sections without SEC_LOAD are passed over with no message.
    if (section->flags & SEC_LOAD) restore_section(file.get(), section, request);
  }
}

void restore_command(std::string_view args, bool) {
  // Comes before parsing, because the arguments may be expressions to evaluate.
  if (!target_has_execution()) noprocess();
  const restore_request request = parse_request(args);
  if (info_verbose) {
    printf_filtered(_("Restore file %s offset 0x%lx start 0x%lx end 0x%lx\n"),
                    request.file_name.c_str(), request.offset, request.start, request.end);
  }
  if (request.binary) {
    restore_binary_file(request);
  } else {
    restore_object_file(request);
  }
}

}  // namespace

void register_restore_command() {
  set_cmd_completer(
      add_com("restore", class_data, restore_command,
              _("Restore the contents of FILE to target memory.\n"
                "Arguments are FILE OFFSET START END where all except FILE are optional.\n"
                "OFFSET will be added to the base address of the file (default zero).\n"
                "If START and END are given, only the file contents within that range\n"
                "(file relative) will be restored to target memory.")),
      filename_completer);
}
