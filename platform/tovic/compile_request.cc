#include "platform/tovic/compile_request.h"

#include "platform/tovic/processors.h"

#include "pallum/intl.h"
#include "pallum/text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

namespace {

/// Options that the compiler takes as they are, with the next word when they stand alone.
constexpr std::array<std::string_view, 9> options_with_argument = {
    "-I", "-D", "-U", "-isystem", "-idirafter", "-iquote", "-include", "-imacros", "-isysroot"};

/// Options of the driver's own, or that change nothing here, with whether an argument follows.
constexpr std::pair<std::string_view, bool> ignored_options[] = {
    {"-quiet", false},
    {"-imultilib", true},
    {"-auxbase", true},
    {"-auxbase-strip", true},
    {"--param", true},
    {"-remap", false},
    {"-nostdinc++", false},
    {"-fworking-directory", false},
    {"-fno-working-directory", false},
    {"-fno-directives-only", false},
    {"-fpch-preprocess", false},
    {"-fverbose-asm", false},
    {"-fno-ident", false},
    {"-fcompare-debug-second", false},
    {"-fno-stack-protector", false},
    {"-fno-exceptions", false},
    {"-gstrict-dwarf", false},
    {"-MG", false},
};

/// Machine options that describe what the default already is, or that only the assembler uses.
constexpr std::string_view quiet_machine_options[] = {
    "-mno-synci",      "-msynci",        "-mhard-float",   "-mno-mips16",    "-mno-mips3d",
    "-mno-mdmx",       "-mno-smartmips", "-mno-mt",        "-mgp32",         "-mgp64",
    "-mshared",        "-mno-shared",    "-msym32",        "-mno-sym32",     "-mxgot",
    "-mno-xgot",       "-mllsc",         "-mno-llsc",      "-mdivide-traps", "-mdivide-breaks",
    "-mplt",           "-mno-plt",       "-mno-micromips", "-mfix-vr4120",   "-mfix-vr4130",
    "-mno-fix-vr4120",
};

/// The options of the DSP extension, in the order that the driver passes them to the assembler.
constexpr std::string_view dsp_options[] = {"-mdsp", "-mno-dsp", "-mdspr2", "-mno-dspr2"};

/// Machine options that ask for an extension whose code nothing here makes or runs: the compiler
/// proper makes no MIPS16, MIPS-3D, MDMX or SmartMIPS code, the assembler has no microMIPS
/// instructions, and the simulator runs none of them.
constexpr std::pair<std::string_view, std::string_view> unsupported_machine_options[] = {
    {"-mips16", "no MIPS16 code is made"},        {"-mmicromips", "no microMIPS code is made"},
    {"-mips3d", "no MIPS-3D code is made"},       {"-mdmx", "no MDMX code is made"},
    {"-msmartmips", "no SmartMIPS code is made"}, {"-mmt", "no MT code is made"},
};

/// -f options that the compiler proper takes under the same name.
constexpr std::string_view compiler_f_options[] = {
    "-fno-builtin",
    "-ffreestanding",
    "-fno-common",
    "-fcommon",
    "-fwrapv",
    "-fno-rtti",
    "-fno-threadsafe-statics",
    "-fshort-enums",
    "-ffunction-sections",
    "-fdata-sections",
    "-fno-zero-initialized-in-bss",
    "-fno-inline",
    "-fno-unroll-loops",
    "-funroll-loops",
    "-fno-jump-tables",
    "-ftrapv",
    "-fmath-errno",
    "-fno-delete-null-pointer-checks",
    "-fsyntax-only",
    "-fno-elide-constructors",
};

using renamed_f_option = std::pair<std::string_view, std::array<std::string_view, 2>>;

/// -f options that the compiler proper spells otherwise; no words where it is its default.
constexpr renamed_f_option renamed_f_options[] = {
    {"-funsigned-char", {"-fno-signed-char"}},
    {"-fsigned-char", {}},
    {"-frtti", {}},
    {"-fno-math-errno", {}},
    {"-fno-strict-aliasing", {"-relaxed-aliasing"}},
    {"-fno-strict-overflow", {"-fwrapv"}},
    {"-fshort-wchar", {"-fwchar-type=short", "-fno-signed-wchar"}},
    {"-fomit-frame-pointer", {"-mframe-pointer=none"}},
    {"-fno-omit-frame-pointer", {"-mframe-pointer=all"}},
};

std::optional<target_abi> abi_named(std::string_view name) {
  if (name == "32" || name == "o32") return target_abi::o32;
  if (name == "n32") return target_abi::n32;
  if (name == "64" || name == "n64") return target_abi::n64;
  return std::nullopt;
}

/// The driver passes its --help, --help=CLASS and --target-help on as -f options.
bool asks_for_help(std::string_view word) {
  return word == "--help" || word == "--target-help" || word.starts_with("--help=") ||
         word == "-fhelp" || word == "-ftarget-help" || word.starts_with("-fhelp=");
}

bool contains_word(const argument_list &words, std::string_view word) {
  return std::ranges::find(words, word) != words.end();
}

template <typename Range>
bool is_listed(const Range &names, std::string_view word) {
  return std::ranges::find(names, word) != std::end(names);
}

class request_reader {
public:
  request_reader(const argument_list &words, source_language language) : words_(words) {
    result_.request.language = language;
  }

  request_result read() {
    for (index_ = 1; index_ < words_.size() && !result_.error; ++index_) take(words_[index_]);
    if (!result_.error) settle_processor();
    if (!result_.error) settle_dsp();
    if (!result_.error) settle_float_options();
    if (!result_.error) settle_dependencies();
    return std::move(result_);
  }

private:
  compile_request &request() { return result_.request; }

  void fail(const char *format, std::string_view word) {
    char message[512];
    std::snprintf(message, sizeof message, format, std::string(word).c_str());
    result_.error = message;
  }

  std::optional<std::string> next_word() {
    if (index_ + 1 >= words_.size()) {
      fail(_("missing argument to '%s'"), words_[index_]);
      return std::nullopt;
    }
    return words_[++index_];
  }

  void pass(std::string_view word) { request().compiler_options.emplace_back(word); }

  void take(std::string_view word) {
    if (word == "-" || !word.starts_with('-')) return take_input(word);
    for (auto [option, has_argument] : ignored_options)
      if (word == option) {
        if (has_argument) next_word();
        return;
      }
    if (take_mode(word) || take_preprocessor(word) || take_machine(word) || take_debug(word) ||
        take_dependency(word) || take_flag(word))
      return;
    if (word.starts_with("-W") || word == "-w" || word.starts_with("-pedantic") ||
        word.starts_with("-std="))
      return pass(word);
    if (word.starts_with("-O")) return take_optimization(word);
    if (word == "-ansi")
      return pass(request().language == source_language::c ? "-std=c89" : "-std=c++98");
    if (word.starts_with("+e") || word.starts_with("-d"))
      return;  // dump requests of other compilers
    fail(_("unrecognized command-line option '%s'"), word);
  }

  void take_input(std::string_view word) {
    if (request().input) {
      request().other_inputs.emplace_back(word);
    } else {
      request().input = word;
    }
  }

  bool take_mode(std::string_view word) {
    compile_request &r = request();
    if (word == "-E") {
      r.preprocess_only = true;
    } else if (word == "-lang-asm") {
      r.input_is_assembly = true;
    } else if (word == "-fpreprocessed") {
      r.input_is_preprocessed = true;
    } else if (word == "-o") {
      if (std::optional<std::string> output = next_word()) r.output = *output;
    } else if (word == "-dumpbase") {
      if (std::optional<std::string> base = next_word()) r.dump_base = *base;
    } else if (word == "-iprefix") {
      if (std::optional<std::string> prefix = next_word()) r.include_prefix = *prefix;
    } else if (word == "-version" || word == "-v") {
      r.print_version = true;
    } else if (asks_for_help(word)) {
      r.print_help = true;
    } else if (word.starts_with("--output-pch=")) {
      fail(_("precompiled headers are not supported (%s)"), word);
    } else if (word == "-p" || word == "-pg") {
      fail(_("profiling is not supported (%s)"), word);
    } else if (word.starts_with("-traditional")) {
      fail(_("traditional preprocessing is not supported (%s)"), word);
    } else {
      return false;
    }
    return true;
  }

  bool take_preprocessor(std::string_view word) {
    for (std::string_view option : options_with_argument) {
      if (word == option) {
        pass(word);
        if (std::optional<std::string> argument = next_word()) pass(*argument);
        return true;
      }
      if (option.size() == 2 && word.starts_with(option)) {
        pass(word);
        return true;
      }
    }
    if (word == "-nostdinc") {
      request().standard_includes = false;
      return true;
    }
    if (word == "-trigraphs") {
      pass("-ftrigraphs");
      return true;
    }
    if (word == "-A" || word.starts_with("-A")) {
      std::fprintf(stderr, _("tovic: warning: assertions are not supported; '%s' is ignored\n"),
                   std::string(word).c_str());
      if (word == "-A") next_word();
      return true;
    }
    if (word == "-undef" || word == "-P" || word == "-C" || word == "-CC" || word == "-H" ||
        word == "-dD" || word == "-dM" || word == "-dI") {
      pass(word);
      return true;
    }
    return false;
  }

  bool take_machine(std::string_view word) {
    compile_request &r = request();
    std::string_view value = word;
    if (auto refused = std::ranges::find(unsupported_machine_options, word,
                                         &std::pair<std::string_view, std::string_view>::first);
        refused != std::end(unsupported_machine_options)) {
      fail(concat(_("'%s' is not supported: "), _(std::string(refused->second).c_str())).c_str(),
           word);
    } else if (is_listed(dsp_options, word)) {
      dsp_options_given_.insert(word);
    } else if (word == "-G") {
      if (std::optional<std::string> limit = next_word()) r.small_data_limit = *limit;
    } else if (consume(value, "-G")) {
      r.small_data_limit = value;
    } else if (word == "-meb" || word == "-EB") {
      r.big_endian = true;
    } else if (word == "-mel" || word == "-EL") {
      r.big_endian = false;
    } else if (consume(value, "-mabi=")) {
      std::optional<target_abi> abi = abi_named(value);
      if (!abi) fail(_("the ABI '%s' is not supported"), value);
      r.abi = abi.value_or(r.abi);
    } else if (consume(value, "-march=")) {
      take_processor(word, value);
    } else if (word.starts_with("-mips") && word.size() > 5 && word[5] >= '1' && word[5] <= '9') {
      take_processor(word, word.substr(1));
    } else if (consume(value, "-mtune=")) {
    } else if (word == "-msoft-float") {
      r.floating_point = float_abi::soft;
    } else if (word == "-msingle-float" || word == "-mdouble-float") {
      if (r.floating_point != float_abi::soft)
        r.floating_point =
            word == "-msingle-float" ? float_abi::hard_single : float_abi::hard_double;
    } else if (word == "-mfp32" || word == "-mfp64") {
      float_registers_ = word;
    } else if (word == "-mabicalls") {
      r.position_independent = true;
    } else if (word == "-mno-abicalls") {
      r.position_independent = false;
    } else if (!is_listed(quiet_machine_options, word)) {
      return word.starts_with("-m") &&
             (fail(_("unrecognized command-line option '%s'"), word), true);
    }
    return true;
  }

  /// The assembler's name of the processor, so that the two agree on what it is.
  void take_processor(std::string_view word, std::string_view name) {
    compile_request &r = request();
    if (name == "from-abi" || name == "default") {
      r.cpu.reset();
    } else if (std::optional<processor> cpu = find_processor(name)) {
      r.cpu = cpu->name;
    } else if (word.starts_with("-march=")) {
      return fail(_("unknown processor '%s' for -march"), name);
    } else {
      return fail(_("unrecognized command-line option '%s'"), word);
    }
    processor_option_ = word;
  }

  bool take_debug(std::string_view word) {
    using enum compile_request::debug_level;
    compile_request &r = request();
    std::string_view value = word;
    if (!consume(value, "-g")) return false;
    if (value.starts_with("stabs") || value.starts_with("coff") || value.starts_with("xcoff") ||
        value.starts_with("vms"))
      fail(_("'%s': only DWARF debugging information is supported"), word);
    else if (value == "0")
      r.debug = none;
    else if (value == "1")
      r.debug = lines;
    else if (value == "toggle")
      r.debug = r.debug == none ? full : none;
    else if (consume(value, "dwarf-"))
      take_dwarf_version(word, value);
    else
      r.debug = full;
    return true;
  }

  /// A version that the compiler is not asked for as it stands is refused, never replaced.
  void take_dwarf_version(std::string_view word, std::string_view version) {
    compile_request &r = request();
    if (version != "2" && version != "3" && version != "4")
      return fail(_("'%s': only DWARF versions 2, 3 and 4 are supported"), word);
    r.debug = compile_request::debug_level::full;
    r.dwarf_version = version[0] - '0';
  }

  bool take_dependency(std::string_view word) {
    compile_request &r = request();
    auto with_file = [&](std::initializer_list<std::string_view> options) {
      for (std::string_view option : options) r.dependency_options.emplace_back(option);
      if (std::optional<std::string> file = next_word()) r.dependency_options.push_back(*file);
    };
    if (word == "-MD") {
      with_file({"-sys-header-deps", "-dependency-file"});
    } else if (word == "-MMD") {
      with_file({"-dependency-file"});
    } else if (word == "-MF") {
      with_file({"-dependency-file"});
    } else if (word == "-MT" || word == "-MQ") {
      if (std::optional<std::string> target = next_word()) {
        r.dependency_target = word == "-MQ" ? quoted_target(*target) : *target;
        r.dependency_options.insert(r.dependency_options.end(), {"-MT", *r.dependency_target});
      }
    } else if (word == "-MP") {
      r.dependency_options.emplace_back(word);
    } else if (word == "-M" || word == "-MM") {
      r.dependencies_only = true;
      if (word == "-M") r.dependency_options.emplace_back("-sys-header-deps");
    } else {
      return false;
    }
    return true;
  }

  static std::string quoted_target(std::string_view target) {
    std::string quoted;
    for (char c : target) quoted += c == '$' ? std::string("$$") : std::string(1, c);
    return quoted;
  }

  bool take_flag(std::string_view word) {
    compile_request &r = request();
    if (!word.starts_with("-f")) return false;
    if (word == "-fPIC" || word == "-fpic" || word == "-fPIE" || word == "-fpie") {
      r.position_independent = true;
    } else if (word == "-fno-PIC" || word == "-fno-pic" || word == "-fno-PIE" ||
               word == "-fno-pie") {
      r.position_independent = false;
    } else if (std::string_view file = word; consume(file, "-fdump-final-insns=")) {
      r.final_insns_dump = file;
    } else if (word.starts_with("-fcompare-debug=") || word.starts_with("-frandom-seed=")) {
    } else if (word == "-fexceptions") {
      r.exceptions = true;
    } else if (auto renamed = std::ranges::find(renamed_f_options, word, &renamed_f_option::first);
               renamed != std::end(renamed_f_options)) {
      for (std::string_view replacement : renamed->second)
        if (!replacement.empty()) pass(replacement);
    } else if (word.starts_with("-fdebug-prefix-map=") || word.starts_with("-fno-builtin-") ||
               is_listed(compiler_f_options, word)) {
      if (word == "-fsyntax-only") r.syntax_only = true;
      pass(word);
    } else if (word == "-frounding-math" || word == "-fsignaling-nans") {
      if (!float_semantics_) float_semantics_ = word;
    } else if (word.starts_with("-fstack-protector") || word.starts_with("-fprofile") ||
               word.starts_with("-ftest-coverage") || word.starts_with("-fopenmp") ||
               word.starts_with("-fskarn")) {
      fail(_("'%s' needs run-time support that this tool chain does not have"), word);
    } else {
      std::fprintf(stderr, _("tovic: warning: '%s' is ignored\n"), std::string(word).c_str());
    }
    return true;
  }

  void take_optimization(std::string_view word) {
    std::string_view level = word.substr(2);
    if (level.empty()) level = "1";
    if (level == "fast") level = "3";
    if (level == "g") level = "1";
    if (level != "0" && level != "1" && level != "2" && level != "3" && level != "s" &&
        level != "z")
      return fail(_("unrecognized command-line option '%s'"), word);
    request().optimization = concat("-O", level);
  }

  /// The compiler proper rounds to nearest and keeps NaNs quiet whatever it is told. Code for
  /// 64-bit floating-point registers is what n32 and n64 always have; o32 code is for registers
  /// of either width, and the simulator has no pairs of 32-bit ones. All that matters only where
  /// code is made: assembly to be preprocessed takes the register width from its own options.
  void settle_float_options() {
    const compile_request &r = request();
    if (r.preprocess_only || r.dependencies_only || r.input_is_assembly) {
      if (float_semantics_)
        std::fprintf(stderr, _("tovic: warning: '%s' is ignored\n"), float_semantics_->c_str());
      return;
    }
    if (float_semantics_) {
      return fail(
          _("'%s' is not supported: code is compiled for the default rounding and quiet NaNs"),
          *float_semantics_);
    }
    if (float_registers_ == "-mfp32") return fail(_("'%s' is not supported"), "-mfp32");
    if (float_registers_ == "-mfp64" && r.abi == target_abi::o32)
      fail(_("'%s' is not supported with -mabi=32"), "-mfp64");
  }

  /// The compiler proper makes code for n32 and n64 only with the 64-bit registers, and for o32
  /// only without them; it makes none for MIPS I or MIPS V. It preprocesses for any of them, as
  /// assembly written by hand may be for any.
  void settle_processor() {
    const compile_request &r = request();
    if (!r.cpu || r.preprocess_only || r.dependencies_only || r.input_is_assembly) return;
    const processor cpu = *find_processor(*r.cpu);
    if (is_64_bit(cpu) != (r.abi != target_abi::o32))
      return fail(_("'%s' is not compatible with the selected ABI"), processor_option_);
    if (!r.syntax_only && (cpu.level == 1 || cpu.level == 5))
      fail(_("'%s' is not supported: no code is made for its instruction set"), processor_option_);
  }

  /// The driver passes the DSP options to the assembler in a fixed order, whatever their order
  /// here, and the assembler takes them as options in that order: -mdsp gives the extension
  /// without its second release, -mdspr2 both, and each -mno- form neither. The code is for what
  /// the assembler will take, and a processor with the extension has it unless told otherwise.
  /// An instruction set without room for it is warned of as the assembler does, and the code is
  /// made without it. Under the 64-bit ABIs no code is made for it.
  void settle_dsp() {
    compile_request &r = request();
    const processor cpu =
        *find_processor(r.cpu.value_or(r.abi == target_abi::o32 ? "mips2" : "mips3"));
    std::optional<bool> dsp;
    std::optional<bool> dspr2;
    std::string_view deciding;
    for (std::string_view option : dsp_options) {
      if (!dsp_options_given_.contains(option)) continue;
      dsp = !option.starts_with("-mno-");
      dspr2 = option == "-mdspr2";
      deciding = option;
    }
    r.dsp = dsp.value_or((cpu.extensions & MIPS_CPU_ASE_DSP) != 0);
    r.dspr2 = dspr2.value_or((cpu.extensions & MIPS_CPU_ASE_DSPR2) != 0);
    // The compiler proper cannot move the accumulators of the extension to and from the 64-bit
    // registers, and stops at the first use of one.
    const bool makes_code = !r.preprocess_only && !r.dependencies_only && !r.input_is_assembly;
    if (has_dsp_room(cpu) && r.dsp && r.abi != target_abi::o32 && makes_code)
      return fail(_("'%s' is not supported with a 64-bit ABI: no DSP code is made for it"),
                  deciding);
    if (has_dsp_room(cpu)) return;
    const std::string set(cpu.instruction_set);
    if (r.input_is_assembly) {
      r.dsp = r.dspr2 = false;  // the assembler says so itself
      return;
    }
    if (r.dsp)
      std::fprintf(stderr, _("tovic: warning: %s ISA does not support DSP ASE\n"), set.c_str());
    if (r.dspr2)
      std::fprintf(stderr, _("tovic: warning: %s ISA does not support DSP R2 ASE\n"), set.c_str());
    r.dsp = r.dspr2 = false;
  }

  /// The target of the dependency rule is the object that the compilation leads to.
  void settle_dependencies() {
    compile_request &r = request();
    if (!r.other_inputs.empty() && (r.preprocess_only || r.dependencies_only))
      return fail(_("only one input can be preprocessed at a time: '%s'"), r.other_inputs.front());
    if (r.dependencies_only && !contains_word(r.dependency_options, "-dependency-file"))
      r.dependency_options.insert(r.dependency_options.end(),
                                  {"-dependency-file", r.output.value_or("-")});
    if (r.dependency_options.empty() || r.dependency_target) return;
    std::string base = r.dump_base.value_or(r.input.value_or("-"));
    base = std::string(base.substr(base.rfind('/') + 1));
    if (size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
    r.dependency_options.insert(r.dependency_options.end(), {"-MT", base + ".o"});
  }

  const argument_list &words_;
  size_t index_ = 1;
  std::string processor_option_;  ///< The last of -march and -mipsN.
  std::set<std::string_view> dsp_options_given_;
  std::optional<std::string> float_registers_;  ///< The last of -mfp32 and -mfp64.
  std::optional<std::string> float_semantics_;  ///< The first of -frounding-math, -fsignaling-nans.
  request_result result_;
};

}  // namespace

request_result read_compile_request(const argument_list &arguments, source_language language) {
  return request_reader(arguments, language).read();
}
