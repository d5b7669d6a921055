// The compiler driver.  It runs the compiler proper, the assembler and the linker, and knows almost
// nothing of any of them: each command is made by interpreting a spec.
//
// The three programs differ only in how they rewrite their command line at the start.

#pragma once

#include "pallum/files.h"
#include "yrc/messages.h"
#include "yrc/search_paths.h"
#include "yrc/specs.h"
#include "yrc/switches.h"

#include <array>

struct language_hooks {
  /// Answers how many libraries it added, which do not count as inputs.
  size_t (*rewrite_arguments)(argument_list &arguments) = nullptr;
  bool only_preprocesses = false;
};

extern const language_hooks c_hooks, cplus_hooks, preprocessor_hooks;

int driver_main(int argc, char **argv, const language_hooks &hooks);

struct input_file_entry {
  std::string name;
  std::optional<std::string> language;  ///< From -x; "*" for an argument of the linker.
  const compiler_entry *compiler = nullptr;
  bool compiled = false;
  std::optional<std::string> outfile;  ///< What stands for it in the link.

  bool is_linker_argument() const { return language && language->starts_with('*'); }
};

/// The options that ask about the driver instead of having it compile.
struct information_request {
  bool search_dirs = false;
  std::optional<std::string> file_name;
  std::optional<std::string> prog_name;
  bool multi_lib = false;
  bool multi_directory = false;
  bool sysroot = false;
  bool multi_os_directory = false;
  bool sysroot_headers_suffix = false;
  bool help = false;
  bool version = false;
  bool target_help = false;
  bool compiler_help = false;  ///< --help=LIST, which only the compiler answers.
};

/// Compiling each input twice, to see that debugging information does not change the code.
struct debug_comparison {
  enum class pass { off, first, second } current = pass::off;
  bool second_only = false;
  std::string options;          ///< Added to the second compilation.
  switch_table other_switches;  ///< Those of whichever compilation is not current.
  std::array<std::optional<std::string>, 2> dumps;
  std::optional<std::string> auxbase_option;
  std::string random_seed;

  bool is_on() const { return current != pass::off; }
  bool is_second() const { return current == pass::second; }
};

struct temp_suffix_entry {
  std::string suffix;
  bool unique;
  std::string filename;
};

/// The state of one run.
struct driver {
  // What the command line says.
  std::string invoked_as;
  bool at_file_supplied = false;
  switch_table switches;
  std::vector<input_file_entry> infiles;
  size_t added_libraries = 0;
  argument_list preprocessor_options, assembler_options, linker_options;
  std::vector<std::string> user_spec_files;
  information_request print;
  bool verbose_only = false;
  bool have_c = false;
  bool have_o = false;
  bool combine = false;
  bool use_pipes = false;
  bool save_temps = false;
  std::string save_temps_prefix;  ///< Names the saved files if they go beside the output.
  bool report_times = false;
  unique_stream times_file;
  std::optional<std::string> wrapper;
  debug_comparison compare_debug;

  // Where things are.
  std::optional<std::string> yrc_exec_prefix;
  std::optional<std::string> system_root;
  std::string sysroot_suffix, sysroot_headers_suffix;
  prefix_search_list exec_prefixes, startfile_prefixes, include_prefixes;
  multilib_choice multilib;
  spec_table specs;

  // The work at hand.
  input_file_entry *input = nullptr;
  const compiler_entry *input_file_compiler = nullptr;
  bool combine_inputs = false;
  std::vector<temp_suffix_entry> temp_names;
  /// How deeply specs are being interpreted within specs, and within spec functions' arguments.
  int spec_depth = 0;
  int function_depth = 0;

  // How it has gone.
  int error_count = 0;
  int execution_count = 0;
  int greatest_status = 0;
  int signal_count = 0;

  std::optional<std::string> find_start_file(const std::string &name) const {
    return startfile_prefixes.find_readable(name, multilib);
  }
  /// Reads a spec file; one that is not a main file is looked for among the start files.
  void read_spec_file(const std::string &name, bool is_main);
};

/// Fills the first two groups of the driver's state.  Some options end the run here.
void process_command(driver &run, argument_list arguments, const language_hooks &hooks);

/// Rewrites "--output=x" as "-o x", and so on.
argument_list translate_long_options(const argument_list &arguments);
/// Whether the word after this one is its argument, and so no option itself.
bool option_takes_next_word(std::string_view option);
/// Drops each option that a later one cancels.
argument_list prune_options(const argument_list &arguments);

multilib_choice select_multilib(const driver &run);
void print_multilib_table(const driver &run);

/// Answers the information options; true if there is nothing more to do.
bool print_requested_information(driver &run);

/// Runs the stages, joined by pipes; false if one fails.
bool execute(driver &run, std::vector<argument_list> stages);

void prepare_debug_comparison(driver &run);
/// Compiles the current input again and compares the dumps; false if that fails.
bool compare_debug_dumps(driver &run);
