// Prints the DWARF units of a file as the debugger's reader sees them: each unit's DIE tree to a
// depth, and the rows of its line program.
//
//   dwarfdies [-depth N] [-lines] FILE

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "quv/core/handle.h"
#include "quv/core/queries.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "zox/base/exceptions.h"
#include "zox/output/stream.h"
#include "zox/readers/dwarf/line_program.h"
#include "zox/readers/dwarf/maintenance.h"

namespace {

// Reads a file's debug sections into memory, walks the units of .debug_info from first to last,
// and prints each one's tree and, on request, the rows of its line program. Each unit's header
// gives the offset of the next, so a unit that cannot be read ends the walk. A missing section
// counts as an empty one.
std::vector<quv_byte> contents(quv *file, const char *name) {
  quv_section *section = quv_get_section_by_name(file, name);
  std::vector<quv_byte> bytes(section ? section->size : 0);
  // A failed read also gives an empty vector, not one of zeros, so no made-up bytes reach the
  // reader.
  if (section && !quv_get_section_contents(file, section, bytes, 0)) bytes.clear();
  return bytes;
}

class row_printer : public line_table_sink {
public:
  int start_subfile(const dwarf2_line_header &header, size_t index) override {
    std::string name = header.file_path(index);
    // Indexes that lead to the same path share one number, which record_line later uses to index
    // names_.
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == name) return static_cast<int>(i);
    }
    names_.push_back(name);
    return static_cast<int>(names_.size() - 1);
  }
  void record_line(int subfile, int line, CORE_ADDR address, bool) override {
    std::printf("  %s:%d 0x%llx\n", names_[subfile].c_str(), line,
                static_cast<unsigned long long>(address));
  }

private:
  std::vector<std::string> names_;
};

}  // namespace

int main(int argc, char **argv) {
  int depth = 1;
  bool lines = false;
  int arg = 1;
  // The last argument is kept for the file. In "-depth FILE" the option takes FILE as its number,
  // arg ends one past the last argument, and the usage text follows.
  for (; arg < argc - 1; ++arg) {
    std::string option = argv[arg];
    if (option == "-depth")
      depth = std::atoi(argv[++arg]);
    else if (option == "-lines")
      lines = true;
  }
  if (arg != argc - 1) {
    std::fprintf(stderr, "usage: dwarfdies [-depth N] [-lines] FILE\n");
    return 2;
  }
  quv *file = quv_openr(argv[arg], nullptr);
  if (!file || !quv_check_format(file, quv_object)) {
    std::fprintf(stderr, "dwarfdies: cannot read %s\n", argv[arg]);
    return 1;
  }
  std::vector<quv_byte> info = contents(file, ".debug_info"),
                        abbrev = contents(file, ".debug_abbrev"),
                        str = contents(file, ".debug_str"), line = contents(file, ".debug_line");
  dwarf2_file_view view{.module = argv[arg],
                        .order = quv_big_endian(file) ? byte_order::big : byte_order::little,
                        .signed_addr = quv_get_sign_extend_vma(file) > 0,
                        .info = info,
                        .abbrev = abbrev,
                        .str = str};
  stdio_file out(stdout);
  try {
    for (uint64_t offset = 0; offset < info.size();) {
      auto unit = read_unit(view, offset);
      std::printf("unit at 0x%llx: version %d, address size %d\n",
                  static_cast<unsigned long long>(offset), unit->header.version,
                  unit->header.addr_size);
      dump_die_1(&out, 0, depth, unit->root);
      // The tree goes through its own stream and the rows through printf; flushing keeps them in
      // order.
      out.flush();
      if (lines && unit->root) {
        // A unit without this attribute has no line program to print. Its value is the offset of
        // the program in .debug_line.
        if (found_attribute list = dwarf2_attr_no_follow(unit->root, DW_AT_stmt_list)) {
          auto header = dwarf_decode_line_header(line, view.order, list->unsigned_value,
                                                 unit->header.initial_length_size);
          if (header) {
            // A new printer for each unit starts the file numbers at 0 again.
            row_printer rows;
            dwarf_decode_lines(
                *header,
                {.addr_size = unit->header.addr_size, .signed_addr = unit->header.signed_addr},
                &rows);
          }
        }
      }
      offset = unit->header.end();
    }
  } catch (const zox_error &e) {
    // What was printed before the error comes out ahead of the message.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
