// The executable file as the file-level layer of the target stack: it answers memory reads from
// the sections of the current program space's executable, so that code and data can be examined
// before the program runs.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zox/base/defs.h"

struct quv;
struct quv_section;

/// One address range of a section table.
struct target_section {
  CORE_ADDR addr = 0;
  CORE_ADDR endaddr = 0;  ///< One past the last address.
  quv_section *the_quv_section = nullptr;
  quv *the_quv = nullptr;
};

struct target_section_table {
  std::vector<target_section> sections;
};

/// An entry for every allocated section of `file`, empty ones included, in section order.
std::vector<target_section> build_section_table(quv *file);
/// Appends to the current program space's table, pushing the exec layer if needed.
void add_target_sections(const std::vector<target_section> &sections);
/// Removes the entries of `file`, unpushing the exec layer when no program space has any left.
void remove_target_sections(quv *file);

/// Transfers between a buffer and the section that holds `address`; answers the count, 0 when no
/// section holds it. A non-null `section_name` limits the search to sections of that name.
int section_table_xfer_memory_partial(zox_byte *readbuf, const zox_byte *writebuf,
                                      CORE_ADDR address, int length,
                                      const target_section_table &table, const char *section_name);

/// Opens the executable of the current program space; an empty name closes it.
void exec_file_attach(std::string_view filename, bool from_tty);
void exec_close();
/// The executable's name; null when there is none, or the error when `err` is set.
const char *get_exec_file(bool err);
void reopen_exec_file();
void exec_set_section_address(std::string_view filename, int index, CORE_ADDR address);
void print_section_info(const target_section_table &table, quv *file);

/// The object-file format to open files with; null means detect ("auto").
extern const char *krotarget;
extern bool write_files;
/// The open core file; this system reads none, so it stays null.
extern quv *core_quv;

void core_file_command(std::string_view filename, bool from_tty);
