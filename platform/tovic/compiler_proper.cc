#include "platform/tovic/compiler_proper.h"

#include "platform/tovic/processors.h"

#include "pallum/files.h"
#include "pallum/text.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool is_file(const std::string &path, int mode) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), mode) == 0;
}

std::optional<std::string> find_on_path(std::string_view name) {
  const char *path = std::getenv("PATH");
  for (std::string_view directory : split(path ? path : "", ':')) {
    std::string candidate = concat(directory.empty() ? "." : directory, "/", name);
    if (is_file(candidate, X_OK)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> subdirectories(const std::string &directory) {
  std::vector<std::string> names;
  if (DIR *listing = opendir(directory.c_str())) {
    while (const dirent *entry = readdir(listing))
      if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    closedir(listing);
  }
  std::ranges::sort(names);
  return names;
}

/// clang keeps its own headers in lib/clang/VERSION beside its bin directory.
std::optional<compiler_location> find_resource_directory(const std::string &program) {
  const std::string real = lrealpath(program);
  const std::string bin = real.substr(0, real.rfind('/'));
  const std::string versions = concat(bin, "/../lib/clang");
  std::vector<std::string> found = subdirectories(versions);
  for (auto version = found.rbegin(); version != found.rend(); ++version) {
    std::string directory = concat(versions, "/", *version);
    if (is_file(directory + "/include/stddef.h", R_OK))
      return compiler_location{program, lrealpath(directory), *version};
  }
  return std::nullopt;
}

/// The processor asked for, or the compiler proper's own choice: MIPS II for o32, MIPS III
/// otherwise.
processor target_processor(const compile_request &request) {
  const std::string_view fallback = request.abi == target_abi::o32 ? "mips2" : "mips3";
  return *find_processor(request.cpu ? std::string_view(*request.cpu) : fallback);
}

/// The name of the processor in a predefined name: upper case, with what is no letter or digit
/// as an underscore.
std::string macro_spelling(std::string_view name) {
  std::string spelling(name);
  for (char &c : spelling)
    c = std::isalnum(static_cast<unsigned char>(c)) ? std::toupper(static_cast<unsigned char>(c))
                                                    : '_';
  return spelling;
}

/// What the compiler proper is told to make code for. It takes an ABI only with a processor whose
/// registers fit it; when it only preprocesses, the processor asked for need not fit, and the
/// ABI's own stands in for it, since the names of the one asked for are predefined anyway.
std::string_view compiler_cpu(const compile_request &request) {
  const processor cpu = target_processor(request);
  if (is_64_bit(cpu) == (request.abi != target_abi::o32)) return cpu.compiler_cpu;
  return request.abi == target_abi::o32 ? "mips2" : "mips3";
}

std::string_view triple_for(const compile_request &request) {
  if (request.abi == target_abi::o32)
    return request.big_endian ? "mips-unknown-elf" : "mipsel-unknown-elf";
  return request.big_endian ? "mips64-unknown-elf" : "mips64el-unknown-elf";
}

std::string_view abi_name(target_abi abi) {
  switch (abi) {
  case target_abi::o32: return "o32";
  case target_abi::n32: return "n32";
  case target_abi::n64: return "n64";
  }
  return "n32";
}

std::string_view input_language(const compile_request &request) {
  if (request.input_is_assembly) return "assembler-with-cpp";
  const bool cplus = request.language == source_language::cplus;
  if (request.input_is_preprocessed) return cplus ? "c++-cpp-output" : "cpp-output";
  return cplus ? "c++" : "c";
}

void add_target(argument_list &command, const compile_request &request) {
  const bool o32 = request.abi == target_abi::o32;
  command.insert(command.end(), {"-triple", std::string(triple_for(request)), "-target-cpu",
                                 std::string(compiler_cpu(request)), "-target-abi",
                                 std::string(abi_name(request.abi))});
  // Doubles move between registers and memory whole: the simulator has no register pairs.
  if (o32)
    command.insert(command.end(), {"-target-feature", "+fpxx", "-target-feature", "+nooddspreg"});
  if (request.dsp)
    command.insert(command.end(), {"-target-feature", request.dspr2 ? "+dspr2" : "+dsp"});
  if (request.position_independent) {
    command.insert(command.end(), {"-mrelocation-model", "pic", "-pic-level", "2"});
  } else {
    command.insert(command.end(),
                   {"-target-feature", "+noabicalls", "-mrelocation-model", "static"});
  }
  switch (request.floating_point) {
  case float_abi::soft:
    command.insert(command.end(),
                   {"-target-feature", "+soft-float", "-msoft-float", "-mfloat-abi", "soft"});
    break;
  case float_abi::hard_single:
    command.insert(command.end(), {"-target-feature", "+single-float", "-mfloat-abi", "hard"});
    break;
  case float_abi::hard_double: command.insert(command.end(), {"-mfloat-abi", "hard"}); break;
  }
  if (!compiler_fills_delay_slots)
    command.insert(command.end(), {"-mllvm", "-disable-mips-delay-filler"});
  if (request.small_data_limit)
    command.insert(command.end(),
                   {"-mllvm", concat("-mips-ssection-threshold=", *request.small_data_limit)});
}

void add_code_options(argument_list &command, const compile_request &request) {
  using enum compile_request::debug_level;
  if (request.debug != none) {
    command.push_back(request.debug == full ? "-debug-info-kind=standalone"
                                            : "-debug-info-kind=line-tables-only");
    command.push_back(concat("-dwarf-version=", std::to_string(request.dwarf_version)));
    command.push_back("-gstrict-dwarf");
  }
  command.push_back(request.optimization);
  if (request.optimization == "-O0") command.push_back("-mframe-pointer=all");
  if (request.language == source_language::cplus && request.exceptions)
    command.insert(command.end(), {"-fcxx-exceptions", "-fexceptions"});
}

}  // namespace

bool has_coprocessor_move_delays(const compile_request &request) {
  const processor cpu = target_processor(request);
  return cpu.level >= 1 && cpu.level <= 3;
}

code_hazards hazards_of(const compile_request &request) {
  const processor cpu = target_processor(request);
  return {.hi_lo = cpu.level >= 1 && cpu.level <= 3, .loads = cpu.level == 1};
}

namespace {

/// The compiler proper predefines what its own driver would have it predefine, but for the
/// names of the instruction set and the processor, which it would take from the processor it is
/// told of rather than the one asked for: `__mips` is the level of the set (1 to 5 for MIPS I to
/// V, 32 or 64 for the MIPS32 and MIPS64 families), and only those families have a revision.
void add_predefined_macros(argument_list &command, const compile_request &request) {
  command.push_back("-fgnuc-version=4.2.1");
  if (std::ranges::find(request.compiler_options, "-undef") != request.compiler_options.end())
    return;
  command.push_back("-D__ELF__=1");
  const processor cpu = target_processor(request);
  const std::string level = std::to_string(cpu.level);
  command.insert(command.end(), {"-U__mips", concat("-D__mips=", level), "-U_MIPS_ISA",
                                 concat("-D_MIPS_ISA=_MIPS_ISA_MIPS", level), "-U__mips_isa_rev"});
  if (cpu.revision != 0)
    command.push_back(concat("-D__mips_isa_rev=", std::to_string(cpu.revision)));
  command.insert(command.end(), {"-U_MIPS_ARCH", concat("-D_MIPS_ARCH=\"", cpu.name, "\""),
                                 concat("-U_MIPS_ARCH_", macro_spelling(compiler_cpu(request))),
                                 concat("-D_MIPS_ARCH_", macro_spelling(cpu.name), "=1")});
}

void add_include_directories(argument_list &command, const compile_request &request,
                             const compiler_location &compiler,
                             const std::optional<std::string> &runtime_includes) {
  command.insert(command.end(), {"-nostdsysteminc", "-resource-dir", compiler.resource_directory});
  if (!request.standard_includes) {
    command.push_back("-nobuiltininc");
    return;
  }
  if (runtime_includes) command.insert(command.end(), {"-isystem", *runtime_includes});
  command.insert(command.end(), {"-internal-isystem", compiler.resource_directory + "/include"});
}

}  // namespace

std::optional<compiler_location> find_compiler_proper(std::string &missing) {
  std::optional<std::string> program = find_on_path("clang");
  if (!program) {
    missing = "clang";
    return std::nullopt;
  }
  std::optional<compiler_location> compiler = find_resource_directory(*program);
  if (!compiler) missing = concat("the headers of ", *program);
  return compiler;
}

bool is_written_for(const compiler_location &compiler) {
  return std::string_view(compiler.version).substr(0, compiler.version.find('.')) ==
         written_for_version;
}

argument_list compiler_proper_command(const compile_request &request,
                                      const compiler_location &compiler,
                                      const std::optional<std::string> &runtime_includes,
                                      const std::string &output, compiler_step step,
                                      const std::string &input) {
  argument_list command = {compiler.program, "-cc1"};
  add_target(command, request);
  command.push_back("-no-integrated-as");
  if (request.preprocess_only) {
    command.push_back("-E");
  } else if (request.syntax_only) {
    command.push_back("-fsyntax-only");
  } else if (step == compiler_step::to_intermediate) {
    // The order of each value's uses is kept, so that the code generator makes the same code
    // from the text as from the source.
    command.insert(command.end(), {"-emit-llvm", "-emit-llvm-uselists"});
  } else {
    command.push_back("-S");
  }
  // The intermediate text was optimised at the level asked for; the code generator still is.
  if (step == compiler_step::from_intermediate) command.push_back("-disable-llvm-passes");
  add_code_options(command, request);
  add_predefined_macros(command, request);
  const std::string source = request.input.value_or("-");
  command.insert(command.end(),
                 {"-main-file-name", std::string(lbasename(request.dump_base.value_or(source)))});
  add_include_directories(command, request, compiler, runtime_includes);
  command.insert(command.end(), request.compiler_options.begin(), request.compiler_options.end());
  if (step == compiler_step::from_intermediate) {
    command.insert(command.end(), {"-x", "ir", input, "-o", output});
    return command;
  }
  command.insert(command.end(), request.dependency_options.begin(),
                 request.dependency_options.end());
  command.insert(command.end(), {"-x", std::string(input_language(request)), source});
  if (!request.syntax_only)
    command.insert(command.end(), {"-o", request.dependencies_only ? "/dev/null" : output});
  return command;
}
