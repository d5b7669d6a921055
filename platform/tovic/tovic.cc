#include "platform/tovic/tovic.h"

#include "formats/mips_elf.h"
#include "pallum/config.h"
#include "pallum/files.h"
#include "pallum/intl.h"
#include "pallum/pipeline.h"
#include "pallum/process.h"
#include "pallum/text.h"
#include "platform/tovic/assembly_rewrite.h"
#include "platform/tovic/compiler_proper.h"
#include "platform/tovic/debug_locations.h"
#include "platform/tovic/epilogue_frames.h"
#include "platform/tovic/float_save_frames.h"
#include "platform/tovic/intermediate_text.h"
#include "platform/tovic/prologue_end.h"
#include "platform/tovic/slot_locations.h"
#include "platform/tovic/unaccessed_globals.h"
#include "platform/tovic/unneeded_bits.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char *program_name = "tovic";

/// The files that clang writes (assembly, the intermediate text it is made from, and the messages
/// of the two steps) and the source read from standard input, removed on every way out, a
/// signal's included.
char temporary_names[5][4096];

void remove_temporary_files() {
  for (char *name : temporary_names) {
    if (name[0]) unlink(name);
    name[0] = 0;
  }
}

extern "C" void remove_and_raise(int signal_number) {
  for (const char *name : temporary_names)
    if (name[0]) unlink(name);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

/// A new temporary file, to be removed on the way out. No signal comes between its making and its
/// recording.
std::string temporary_file(size_t slot, std::string_view suffix) {
  const removing_signals_held held;
  const std::string name = make_temp_file(suffix);
  std::snprintf(temporary_names[slot], sizeof temporary_names[slot], "%s", name.c_str());
  return name;
}

void catch_signals() {
  for (int signal_number : {SIGINT, SIGHUP, SIGTERM, SIGPIPE})
    if (std::signal(signal_number, remove_and_raise) == SIG_IGN)
      std::signal(signal_number, SIG_IGN);
}

[[noreturn]] void fail(const std::string &message) {
  std::fprintf(stderr, "%s: error: %s\n", program_name, message.c_str());
  remove_temporary_files();
  xexit(1);
}

bool is_directory(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

/// The run-time library's headers: beside the start files that the driver names with -iprefix,
/// else in the same place relative to this program, which lives in libexec/yrc/MACHINE/VERSION.
std::optional<std::string> runtime_include_directory(const compile_request &request) {
  if (request.include_prefix) {
    std::string directory = concat(*request.include_prefix,
                                   request.include_prefix->ends_with('/') ? "" : "/", "include");
    if (is_directory(directory)) return directory;
  }
  const std::string self = lrealpath("/proc/self/exe");
  const std::string directory = concat(self.substr(0, self.rfind('/')), "/../../../../lib/yrc/",
                                       KALDRUNEX_TARGET, "/", KALDRUNEX_VERSION, "/include");
  if (is_directory(directory)) return lrealpath(directory);
  return std::nullopt;
}

void print_command(const argument_list &command) {
  for (const std::string &word : command) std::fprintf(stderr, " %s", word.c_str());
  std::fputc('\n', stderr);
}

/// Passes on what a run of clang wrote to `errors`.
void print_messages(const std::string &errors) {
  if (std::optional<std::string> text = read_whole_file(errors))
    std::fwrite(text->data(), 1, text->size(), stderr);
}

/// Runs clang's front end, its messages to standard error or to the file `errors`; true when it
/// succeeds.  A run that cannot start or is killed is reported here, with its messages.
bool compiler_proper_succeeds(const argument_list &command, bool verbose,
                              const std::optional<std::string> &errors = {}) {
  if (verbose) print_command(command);
  pex_result result =
      pex_one(program_name, {.executable = command[0], .argv = command, .errname = errors});
  if (result.error || WIFSIGNALED(result.status)) {
    if (errors) print_messages(*errors);
    if (result.error)
      fail(concat(_("cannot run "), command[0], ": ", result.error->message,
                  result.error->error_number ? concat(": ", xstrerror(result.error->error_number))
                                             : ""));
    fail(concat(command[0], _(" was killed by signal "), std::to_string(WTERMSIG(result.status))));
  }
  return WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0;
}

/// Runs clang's front end; a failure has been reported by it, or is reported here.
void run_compiler_proper(const argument_list &command, bool verbose) {
  if (!compiler_proper_succeeds(command, verbose)) {
    remove_temporary_files();
    xexit(1);
  }
}

bool writes_standard_output(const std::optional<std::string> &output) {
  return !output || *output == "-";
}

/// Writes the rewritten text; a partial file does not survive a failure.
void write_output(const std::optional<std::string> &output, const std::string &text) {
  if (writes_standard_output(output)) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      fail(concat(_("cannot write the output: "), std::strerror(errno)));
    return;
  }
  if (!write_whole_file(*output, text))
    fail(concat(_("cannot write "), *output, ": ", std::strerror(errno)));
}

/// The assembler's ISA follows from the ABI alone (MIPS I for o32, MIPS III otherwise), and the
/// driver passes no other: the code says what it was compiled for.
std::string isa_directive(const compile_request &request) {
  if (request.cpu && request.cpu->starts_with("mips"))
    return concat("\t.set\t", *request.cpu, "\n");
  if (request.cpu) return concat("\t.set\tarch=", *request.cpu, "\n");
  return request.abi == target_abi::o32 ? "\t.set\tmips2\n" : "";
}

/// The floating-point ABI of the code, which the linker checks that all of a program shares and
/// the debugger follows in its calls and returns.
std::string floating_point_directive(const compile_request &request) {
  const int value = request.floating_point == float_abi::soft          ? MIPS_ABI_FP_SOFT
                    : request.floating_point == float_abi::hard_single ? MIPS_ABI_FP_SINGLE
                                                                       : MIPS_ABI_FP_DOUBLE;
  return concat("\t.gnu_attribute\t", std::to_string(ATTR_TAG_MIPS_ABI_FP), ", ",
                std::to_string(value), "\n");
}

/// Under -combine there are several; each is compiled on its own, and the units are assembled
/// as one.
std::vector<std::string> all_inputs(const compile_request &request) {
  std::vector<std::string> inputs = {*request.input};
  inputs.insert(inputs.end(), request.other_inputs.begin(), request.other_inputs.end());
  return inputs;
}

/// The request for one of the inputs: only the first names the output's dumps and dependencies.
compile_request unit_request(const compile_request &request, const std::string &input) {
  compile_request unit = request;
  if (input != *request.input) {
    unit.dump_base.reset();
    unit.dependency_options.clear();
  }
  unit.input = input;
  return unit;
}

[[noreturn]] void fail_to_read(const std::string &file, int error_number) {
  fail(concat(_("cannot read "), file, ": ", std::strerror(error_number)));
}

/// Standard input, read whole into a file that then stands in for it, so that the compiler
/// proper can read the source again, from the file's start, as often as it is run.
void keep_standard_input() {
  const std::string file = temporary_file(4, ".src");
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) fail(concat(_("cannot read standard input: "), std::strerror(errno)));
    bytes.append(buffer, size_t(count));
  }
  if (!write_whole_file(file, bytes))
    fail(concat(_("cannot write "), file, ": ", std::strerror(errno)));
  const int kept = open(file.c_str(), O_RDONLY);
  if (kept < 0) fail_to_read(file, errno);
  if (dup2(kept, STDIN_FILENO) < 0)
    fail(concat(_("cannot read "), file, ": ", std::strerror(errno)));
  close(kept);
}

void rewind_standard_input() {
  if (lseek(STDIN_FILENO, 0, SEEK_SET) < 0)
    fail(concat(_("cannot read standard input: "), std::strerror(errno)));
}

/// Where the code generator would store a 64-bit conversion's low half with a 64-bit store,
/// the source is compiled to intermediate text first and the conversions are frozen in it.
bool needs_frozen_conversions(const compile_request &request) {
  return request.abi != target_abi::o32 && !request.preprocess_only && !request.input_is_assembly;
}

/// Whether optimised code's variables are described, and so go through the intermediate text
/// to have those the program never needs whole left out (`unneeded_bits.h`), and the addresses
/// of static variables whose memory no code reaches (`unaccessed_globals.h`).
bool describes_optimised_values(const compile_request &request) {
  return request.debug == compile_request::debug_level::full && request.optimization != "-O0" &&
         !request.preprocess_only && !request.input_is_assembly;
}

/// Whether the locations of optimised code are judged with what the intermediate text says of
/// the parameters (`debug_locations.h`).
bool judges_parameters(const compile_request &request) {
  return describes_optimised_values(request) && request.dwarf_version <= 3;
}

/// What the compiler proper makes of one input: its text, and where it was compiled through
/// intermediate text for the debugger's sake, what that says of the parameters.
struct compiled_text {
  std::string text;
  std::optional<reassigned_parameters> reassigned;
  /// How often the code generator's input gives each variable a value.
  std::optional<variable_bindings> bindings;
};

/// How the code generator's run went, and what it said (nothing where that cannot be read).
struct code_generation {
  bool succeeded;
  std::optional<std::string> messages;
};

/// Runs the code generator on the intermediate text `module`, written to `intermediate`, for as
/// long as its reader refuses some of the text's use orders, each time without those.
code_generation generated_code(std::string module, const std::string &intermediate,
                               const std::string &messages, const argument_list &command,
                               bool verbose) {
  for (;;) {
    if (!write_whole_file(intermediate, module))
      fail(concat(_("cannot write "), intermediate, ": ", std::strerror(errno)));
    code_generation run{compiler_proper_succeeds(command, verbose, messages),
                        read_whole_file(messages)};
    if (run.succeeded || !run.messages) return run;
    std::optional<std::string> kept =
        without_refused_use_orders(module, *run.messages, intermediate);
    if (!kept) return run;
    module = std::move(*kept);
  }
}

/// clang's text for one input: assembly, or under -E the preprocessed source. clang's own writes
/// go to a temporary file, since it does not always report the ones that fail.  Where conversions
/// are frozen or optimised code described, the source is compiled through intermediate text.
compiled_text compiler_proper_text(const compile_request &request,
                                   const compiler_location &compiler,
                                   const std::optional<std::string> &includes) {
  const std::string assembly = temporary_file(0, ".s");
  std::optional<reassigned_parameters> reassigned;
  std::optional<variable_bindings> bindings;
  if (needs_frozen_conversions(request) || describes_optimised_values(request)) {
    // The code generator's messages (a call of a function marked with a warning, inline
    // assembly it cannot place) can name a place in the source only when the source is what it
    // compiles: where the second step has something to say, the messages are those of a
    // compilation in one step, which says everything once.
    const bool from_standard_input = !request.input || *request.input == "-";
    if (from_standard_input) keep_standard_input();
    const std::string intermediate = temporary_file(1, ".ll");
    const std::string source_messages = temporary_file(2, ".err");
    if (!compiler_proper_succeeds(compiler_proper_command(request, compiler, includes, intermediate,
                                                          compiler_step::to_intermediate),
                                  request.print_version, source_messages)) {
      print_messages(source_messages);
      remove_temporary_files();
      xexit(1);
    }
    std::optional<std::string> module = read_whole_file(intermediate);
    if (!module) fail_to_read(intermediate, errno);
    if (judges_parameters(request)) reassigned = parameters_given_other_values(*module);
    if (describes_optimised_values(request))
      *module = without_unaccessed_globals(without_partly_needed_values(*module));
    const bool freezes = needs_frozen_conversions(request);
    if (std::optional<std::string> function =
            freezes ? unfreezable_conversion(*module) : std::nullopt) {
      print_messages(source_messages);
      fail(concat(request.input.value_or("-"), _(": in "), *function,
                  _(", a constant converted from floating point to a 64-bit integer and not "
                    "stored whole would be stored in the wrong bytes by the compiler proper's "
                    "code generator; convert a value known only at run time instead")));
    }
    const std::string code_messages = temporary_file(3, ".err");
    std::string prepared = prepared_for_code_generation(*module, freezes);
    if (judges_parameters(request)) bindings = variables_given_values(prepared);
    const auto [generated, said] =
        generated_code(std::move(prepared), intermediate, code_messages,
                       compiler_proper_command(request, compiler, includes, assembly,
                                               compiler_step::from_intermediate, intermediate),
                       request.print_version);
    if (generated && said && said->empty()) {
      print_messages(source_messages);
    } else {
      unlink(source_messages.c_str());
      if (from_standard_input) rewind_standard_input();
      const std::string unused = temporary_file(2, ".s");
      if (!compiler_proper_succeeds(compiler_proper_command(request, compiler, includes, unused),
                                    request.print_version)) {
        remove_temporary_files();
        xexit(1);
      }
      // The source compiles in one step; what failed is the second step's own.
      if (!generated) {
        print_messages(code_messages);
        remove_temporary_files();
        xexit(1);
      }
    }
  } else {
    run_compiler_proper(compiler_proper_command(request, compiler, includes, assembly),
                        request.print_version);
  }
  std::optional<std::string> text = read_whole_file(assembly);
  const int error_number = errno;
  remove_temporary_files();
  if (!text) fail_to_read(assembly, error_number);
  return {std::move(*text), std::move(reassigned), std::move(bindings)};
}

/// "." names the dump after the input, as the driver's own -fdump-final-insns does.
std::string final_insns_file(const compile_request &request) {
  if (!request.final_insns_dump->empty() && *request.final_insns_dump != ".")
    return *request.final_insns_dump;
  return concat(lbasename(request.dump_base.value_or(request.input.value_or("-"))), ".gkd");
}

void print_help(source_language language) {
  std::printf(_("Usage: %s [options] file\n"
                "The compiler proper of the %s driver; it is run by the driver, not by hand.\n"
                "It compiles C%s for MIPS (-mabi=n32, 32 or 64; -meb or -mel; -march=CPU) into\n"
                "assembly text for the assembler, or preprocesses it with -E.\n"),
              program_name, language == source_language::c ? "yrc" : "yrc++",
              language == source_language::c ? "" : "++");
}

}  // namespace

int tovic_main(int argc, char **argv, source_language language) {
  program_name = language == source_language::c ? "tovic" : "tovicplus";
  xmalloc_set_program_name(program_name);
  catch_signals();

  request_result read = read_compile_request(expandargv(argc, argv), language);
  if (read.error) fail(*read.error);
  const compile_request &request = read.request;
  if (request.print_version)
    std::fprintf(stderr, "%s (%s) %s (%s)\n", program_name, KALDRUNEX_NAME, KALDRUNEX_VERSION,
                 KALDRUNEX_TARGET);
  // The driver names a dummy input along with a request for help, which ends the run.
  if (request.print_help) {
    print_help(language);
    return 0;
  }
  if (!request.input) {
    if (request.print_version) return 0;
    fail(_("no input file"));
  }
  // With standard input closed, the first file opened here would take its place as the source.
  for (const std::string &input : all_inputs(request))
    if (input == "-" && fcntl(STDIN_FILENO, F_GETFD) < 0)
      fail(concat(_("cannot read standard input: "), std::strerror(errno)));

  std::string missing;
  std::optional<compiler_location> compiler = find_compiler_proper(missing);
  if (!compiler)
    fail(concat(_("cannot find "), missing,
                _(", which compiles C and C++ for this tool chain; install clang "
                  "and put it on PATH")));
  // Its text is checked wherever it is read, but a user of another version should know why a
  // compilation may be refused.
  if (!is_written_for(*compiler))
    std::fprintf(stderr,
                 _("%s: warning: the compiler proper is clang %s, and this program was written "
                   "for clang %s: what it writes is checked, and refused where it does not read "
                   "as expected\n"),
                 program_name, compiler->version.c_str(), std::string(written_for_version).c_str());
  const std::optional<std::string> includes = runtime_include_directory(request);

  if (request.preprocess_only && request.dependencies_only) {
    run_compiler_proper(compiler_proper_command(request, *compiler, includes, "/dev/null"),
                        request.print_version);
    return 0;
  }
  if (request.preprocess_only) {
    write_output(request.output, compiler_proper_text(request, *compiler, includes).text);
    return 0;
  }
  const std::vector<std::string> inputs = all_inputs(request);
  if (request.syntax_only) {
    for (const std::string &input : inputs)
      run_compiler_proper(
          compiler_proper_command(unit_request(request, input), *compiler, includes, "-"),
          request.print_version);
    return 0;
  }

  std::vector<std::string> texts;
  // Of all the units: a function's symbol is the same in the one text they are joined into.
  std::optional<reassigned_parameters> reassigned;
  std::optional<variable_bindings> bindings;
  for (const std::string &input : inputs) {
    compiled_text compiled =
        compiler_proper_text(unit_request(request, input), *compiler, includes);
    texts.push_back(std::move(compiled.text));
    if (compiled.bindings) {
      if (!bindings) bindings.emplace();
      for (const auto &[variable, count] : *compiled.bindings) (*bindings)[variable] += count;
    }
    if (!compiled.reassigned) continue;
    if (!reassigned) reassigned.emplace();
    for (auto &[function, changes] : *compiled.reassigned) {
      parameter_changes &all = (*reassigned)[function];
      all.before_first_instruction.insert(changes.before_first_instruction.begin(),
                                          changes.before_first_instruction.end());
      all.rearranged.insert(changes.rearranged.begin(), changes.rearranged.end());
      all.after_call.insert(changes.after_call.begin(), changes.after_call.end());
      all.before_call.insert(changes.before_call.begin(), changes.before_call.end());
      all.locals_rearranged |= changes.locals_rearranged;
      // Functions of one name in several units whose parameters arrive apart say nothing.
      for (auto &[argument, registers] : changes.own_registers)
        if (auto [known, added] = all.own_registers.try_emplace(argument, registers);
            !added && known->second != registers)
          known->second.clear();
    }
  }
  std::vector<assembly_unit> units;
  for (size_t i = 0; i < inputs.size(); ++i) units.push_back({inputs[i], texts[i]});

  const code_hazards hazards = hazards_of(request);
  rewrite_result rewritten = rewrite_units(
      units, request.abi == target_abi::o32,
      compiler_fills_delay_slots ? delay_slots::filled : delay_slots::nops,
      has_coprocessor_move_delays(request) ? coprocessor_moves::delayed
                                           : coprocessor_moves::interlocked,
      hazards.hi_lo ? (hazards.loads ? pipeline_hazards::hi_lo_and_loads : pipeline_hazards::hi_lo)
                    : pipeline_hazards::none);
  if (!rewritten.errors.empty()) {
    for (const std::string &error : rewritten.errors)
      std::fprintf(stderr, "%s: error: %s\n", program_name, error.c_str());
    xexit(1);
  }
  if (compiler_fills_delay_slots && request.debug == compile_request::debug_level::full)
    rewritten.text = with_locations_after_filled_slots(rewritten.text);
  if (request.debug != compile_request::debug_level::none && request.optimization == "-O0")
    rewritten.text = with_body_after_argument_stores(rewritten.text);
  // The rewrite keeps locations within DWARF 3; DWARF 4 has the operations the compiler uses.
  if (request.debug == compile_request::debug_level::full && request.dwarf_version <= 3) {
    const register_mask clobbered = registers_calls_clobber(request.abi);
    debugger_locations located = with_debugger_locations(
        rewritten.text, request.big_endian, request.abi == target_abi::o32 ? 4 : 8,
        reassigned ? &*reassigned : nullptr, &clobbered, bindings ? &*bindings : nullptr);
    if (located.error)
      fail(concat(*request.input, _(": the compiler's debugging information cannot be read at "),
                  *located.error));
    rewritten.text = std::move(located.text);
  }
  if (request.abi != target_abi::o32 && request.floating_point == float_abi::hard_double)
    rewritten.text = with_float_save_rules(rewritten.text);
  rewritten.text = with_epilogue_frame_rules(rewritten.text);
  write_output(request.output,
               concat(isa_directive(request), floating_point_directive(request), rewritten.text));
  if (request.final_insns_dump)
    write_output(final_insns_file(request), final_instructions(rewritten.text));
  return 0;
}
