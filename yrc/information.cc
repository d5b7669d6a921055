// The options that ask about the driver and its installation.

#include "yrc/driver.h"

extern const char yrc_option_help[];

namespace {

constexpr char pkgversion_string[] = "(YRC) ";

void print_line(const std::string &text) { std::puts(text.c_str()); }

void print_search_dirs(const driver &run) {
  // When yrc_exec_prefix is set it is printed alone; machine_suffix is added only to the standard
  // prefix.
  std::printf(_("install: %s%s\n"), run.yrc_exec_prefix.value_or(standard_exec_prefix).c_str(),
              run.yrc_exec_prefix ? "" : machine_suffix);
  std::printf(_("programs: %s\n"), ("=" + join(run.exec_prefixes.directories(), ":")).c_str());
  std::printf(_("libraries: %s\n"),
              ("=" + join(run.startfile_prefixes.library_directories(run.multilib), ":")).c_str());
}

/// Only the first that is asked is answered.
bool answer_question(const driver &run) {
  const information_request &print = run.print;
  // The variant of the table alone: an ABI's folder inside it is a search directory, not a variant
  // that -print-multi-lib could list.
  auto or_dot = [](const std::string &directory) { return directory.empty() ? "." : directory; };
  if (print.search_dirs) {
    print_search_dirs(run);
  } else if (print.file_name) {
    // A name that is not found is answered with itself, so asking for a missing libfoo.a prints
    // libfoo.a and raises no error.
    print_line(run.find_start_file(*print.file_name).value_or(*print.file_name));
  } else if (print.prog_name) {
    print_line(run.exec_prefixes.find_program(*print.prog_name).value_or(*print.prog_name));
  } else if (print.multi_lib) {
    print_multilib_table(run);
  } else if (print.multi_directory) {
    print_line(or_dot(run.multilib.directory));
  } else if (print.sysroot) {
    // Without a system root nothing is printed, yet the question still counts as answered.
    if (run.system_root) print_line(*run.system_root + run.sysroot_suffix);
  } else if (print.multi_os_directory) {
    print_line(or_dot(run.multilib.os_directory));
  } else if (print.sysroot_headers_suffix) {
    if (run.specs["sysroot_hdrs_suffix_spec"].empty())
      fatal(_("not configured with sysroot headers suffix"));
    print_line(run.sysroot_headers_suffix);
  } else {
    return false;
  }
  return true;
}

void print_usage() {
  const char *hint =
      verbose_flag ? ""
                   : _("  (Use '-v --help' to display command line options of sub-processes)\n");
  // The help text is itself the format, so it and its translations must keep string conversions
  // for program name, hint and program name, in that order.
  std::printf(_(yrc_option_help), programname.c_str(), hint, programname.c_str());
  if (!verbose_flag)
    std::printf("%s%s.\n", _("\nFor bug reporting instructions, please see:\n"),
                KALDRUNEX_BUG_REPORT);
}

void print_version() {
  std::printf(_("%s %s%s\n"), programname.c_str(), pkgversion_string, KALDRUNEX_VERSION);
  std::puts(KALDRUNEX_COPYRIGHT "\n" KALDRUNEX_NOTICE "\n");
}

void print_configuration(const driver &run) {
  notice(_("Target: %s\n"), KALDRUNEX_TARGET);
  notice(_("Configured with: %s\n"),
         "--host=" KALDRUNEX_HOST " --target=" KALDRUNEX_TARGET " --prefix=" KALDRUNEX_PREFIX);
  notice(_("Thread model: %s\n"), "single");
  // The specs may name another version than the driver's own, and then both are printed.
  // pkgversion_string ends in a blank, so the format has none before "executing".
  if (const std::string &compiler_version = run.specs["version"];
      compiler_version == KALDRUNEX_VERSION)
    notice(_("yrc version %s %s\n"), KALDRUNEX_VERSION, pkgversion_string);
  else
    notice(_("yrc driver version %s %sexecuting yrc version %s\n"), KALDRUNEX_VERSION,
           pkgversion_string, compiler_version.c_str());
}

}  // namespace

// True means that the driver has nothing left to do. Without -v, help wins over version; with -v
// both are printed and the configuration follows.
bool print_requested_information(driver &run) {
  if (answer_question(run)) return true;
  // With -v the other programs are asked too.
  for (auto [wanted, print] :
       {std::pair(run.print.help, &print_usage), std::pair(run.print.version, &print_version)}) {
    if (!wanted) continue;
    print();
    if (!verbose_flag) return true;
    std::putchar('\n');
    // Programs started later write to the same output on their own, so text left in this buffer
    // could appear after theirs.
    std::fflush(stdout);
  }
  if (verbose_flag) print_configuration(run);
  // With input files, -v does not end the run: the compilation goes on after the configuration is
  // printed.
  return verbose_flag && run.infiles.empty();
}
