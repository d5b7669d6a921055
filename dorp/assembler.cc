/*
 * Runs one assembly from the command line to the exit status. start_process sets up what the
 * process needs once; assemble then parses the options, opens the output, reads the sources in
 * order, adds the sections that have to wait for the end and has the object written. Errors are
 * counted and asked for through had_errors, while an early end reaches assembler_main as an
 * assembler_exit. Both ways out pass through output_file_discard.
 */
#include "dorp/assembler.h"

#include "dorp/config/elf_format.h"
#include "dorp/debug/cfi.h"
#include "dorp/debug/dwarf_line.h"
#include "dorp/debug/ecoff.h"
#include "dorp/directives/conditional.h"
#include "dorp/directives/table.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/listing.h"
#include "dorp/emit/object_file.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/cursor.h"
#include "dorp/input/dependencies.h"
#include "dorp/input/reader.h"
#include "dorp/notes.h"
#include "dorp/options.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "pallum/files.h"
#include "pallum/process.h"
#include "quv/elf/attributes.h"
#include "quv/elf/elf.h"

#include <sys/stat.h>

namespace {

constexpr long microseconds_per_second = 1000000;

long start_time = 0;

void start_process(const char *program_name) {
  start_time = get_run_time();
  bind_message_domain("dorp");
  myname = program_name;
  xmalloc_set_program_name(myname);
  xatexit(output_file_discard);
  remove_unfinished_files_on_signals();
  quv_init();
  quv_set_error_program_name(myname);
}

// The symbols are volatile, so a later directive may replace them: make_common undefines such a
// symbol instead of reporting it as already defined.
void define_command_line_symbols(std::span<const command_line::definition> definitions) {
  for (auto definition = definitions.rbegin(); definition != definitions.rend(); ++definition) {
    as_symbol *symbol =
        symbol_new(definition->name, absolute_section, definition->value, &zero_address_frag);
    S_SET_VOLATILE(symbol);
    symbol_table_insert(symbol);
  }
}

void start_assembly(const command_line &request) {
  build_directive_table();
  if (mips_flag_mdebug) ecoff_read_begin_hook();
  if (flag_mri) lex_type['?'] = LEX_NAME_BEGIN | LEX_NAME_PART;

  output_file_create();
  mips_init_after_args();
  itbl_init();
  subsegs_begin();
  define_command_line_symbols(request.defsyms);
  md_begin();
  elf_begin();
}

void add_attributes_section() {
  const byte_vector contents = quv_elf_obj_attr_contents(stdoutput);
  if (contents.empty()) return;
  const elf_backend_data &backend = elf_backend(stdoutput);
  quv_section *section =
      subseg_new(backend.obj_attrs_section ? backend.obj_attrs_section : ".gnu.attributes", 0);
  elf_section_type(section) = backend.obj_attrs_section_type;
  section->flags = SEC_READONLY | SEC_DATA;
  // Lands in the attributes section because subseg_new has made that the current one.
  frag_append(contents);
}

// Without either flag no note is made; with both, the stack is marked executable, since
// flag_execstack alone picks the section flags.
void add_stack_note() {
  if (!flag_execstack && !flag_noexecstack) return;
  subseg_new(".note.GNU-stack", 0)->flags = SEC_READONLY | (flag_execstack ? SEC_CODE : 0);
}

/// Checked before the output is opened, so that a refused run leaves the source as it was. A
/// device can be both, as /dev/null often is.
void refuse_output_named_as_input(const command_line &request) {
  struct stat output;
  // If stat fails, there is no file yet that opening the output could destroy.
  if (stat(out_file_name.c_str(), &output) != 0 || !S_ISREG(output.st_mode)) return;
  for (const std::string &file : request.input_files) {
    if (!file.empty() && same_file(file, out_file_name))
      as_fatal(_("input file `%s' is the same as an output file"), file.c_str());
  }
}

// Asked before writing and again before closing, because errors may be added in between.
bool object_is_wanted() { return flag_always_generate_output || !had_errors(); }

void finish_assembly() {
  cond_finish_check(-1);
  md_mips_end();
  add_attributes_section();
  add_stack_note();
  dwarf2_finish();
  cfi_finish();
  // Whatever still adds contents has to come before this step, and the object is written last.
  subsegs_finish();
  if (object_is_wanted()) write_object_file();
}

void dump_statistics() {
  // Clearing the flag keeps the report from appearing twice if an assembler_exit is thrown after
  // assemble has printed it.
  if (!stdoutput || !std::exchange(flag_print_statistics, false)) return;
  const long elapsed = get_run_time() - start_time;
  // 2345678 microseconds print as 2.345678; the zero padding turns a remainder of 42 into 000042.
  std::fprintf(stderr, _("%s: total time in assembly: %ld.%06ld\n"), myname,
               elapsed / microseconds_per_second, elapsed % microseconds_per_second);
  std::fprintf(stderr, _("%s: data size %ld\n"), myname, static_cast<long>(heap_growth()));
  subsegs_print_statistics(stderr);
  write_print_statistics(stderr);
  symbol_print_statistics(stderr);
}

int assemble(const argument_list &given_arguments) {
  // The back end keeps pointers to the arguments of its options.
  argument_list &arguments = *notes.make<argument_list>(expandargv(given_arguments));
  const command_line request = parse_args(arguments);
  refuse_output_named_as_input(request);
  start_assembly(request);
  for (const std::string &file : request.input_files) read_a_source_file(file);
  if (request.input_files.empty()) read_a_source_file("");
  finish_assembly();

  // Gets the arguments as they were given, before expandargv, and without the program name.
  listing_print(std::span(given_arguments).subspan(1));
  // The object is written by now, but the error raised here makes object_is_wanted refuse to close
  // it, unless output is wanted regardless of errors, and the run returns 1.
  if (flag_fatal_warnings && had_warnings() && !had_errors()) {
    as_bad(_("%d warnings, treating warnings as errors"), had_warnings());
  }
  dump_statistics();
  if (object_is_wanted()) output_file_close();
  if (had_errors()) return 1;
  print_dependencies();
  return 0;
}

}  // namespace

int assembler_main(int argc, char **argv) {
  start_process(argv[0]);
  int status;
  try {
    status = assemble({argv, argv + argc});
  } catch (const assembler_exit &exit) {
    dump_statistics();
    status = exit.status;
  }
  output_file_discard();
  return status;
}
