// The functions that a spec can call.  Each answers a spec, so what it takes from outside must go
// through `as_literal_spec`.

#include "yrc/interpreter.h"

#include <algorithm>
#include <cstring>
#include <regex.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

bool is_readable_absolute(const std::string &path) {
  return is_absolute_path(path) && access(path.c_str(), R_OK) == 0;
}

std::string getenv_spec_function(driver &, const argument_list &words) {
  if (words.size() != 2) return "";
  const char *value = std::getenv(words[0].c_str());
  if (!value) fatal(_("environment variable \"%s\" not defined"), words[0].c_str());
  // The value comes from outside and is made literal, so a '%' in it is not read as a directive;
  // the second word is appended as it stands.
  return as_literal_spec(value) + words[1];
}

std::string if_exists_spec_function(driver &, const argument_list &words) {
  // A relative path counts as missing, and a wrong number of words also gives an empty answer
  // rather than an error.
  return words.size() == 1 && is_readable_absolute(words[0]) ? as_literal_spec(words[0]) : "";
}

std::string if_exists_else_spec_function(driver &, const argument_list &words) {
  // The second word is the fallback and is returned without a test of whether it exists.
  return words.size() == 2 ? as_literal_spec(words[is_readable_absolute(words[0]) ? 0 : 1]) : "";
}

std::string replace_outfile_spec_function(driver &run, const argument_list &words) {
  driver_assert(words.size() == 2);
  // Works by its side effect: every input whose output file equals the first word gets the second,
  // and the spec receives nothing.
  for (input_file_entry &input : run.infiles)
    if (input.outfile == words[0]) input.outfile = words[1];
  return "";
}

std::string include_spec_function(driver &run, const argument_list &words) {
  driver_assert(words.size() == 1);
  run.read_spec_file(words[0], false);
  return "";
}

std::string print_asm_header_spec_function(driver &, const argument_list &) {
  std::fputs(_("Assembler options\n=================\n\n"), stdout);
  std::fputs(_("Use \"-Wa,OPTION\" to pass \"OPTION\" to the assembler.\n\n"), stdout);
  // Programs run later may write to the same standard output, and text still in the buffer would
  // come out after theirs.
  std::fflush(stdout);
  return "";
}

/// Whether the text is numbers without leading zeros, joined by dots.
bool is_version_number(const std::string &text) {
  // Compiled once, at the first call. "4.10" and "0" match; "4.", "4.010" and the empty string do
  // not.
  static const regex_t pattern = [] {
    regex_t compiled;
    regcomp(&compiled, "^([1-9][0-9]*|0)(\\.([1-9][0-9]*|0))*$", REG_EXTENDED | REG_NOSUB);
    return compiled;
  }();
  return regexec(&pattern, text.c_str(), 0, nullptr, 0) == 0;
}

int compare_version_strings(const std::string &first, const std::string &second) {
  // Both are checked first because `strverscmp` treats digits after a leading zero as a fraction.
  // For numbers in the accepted form it compares runs of digits by value, so "4.9" comes before
  // "4.10".
  for (const std::string &version : {first, second})
    if (!is_version_number(version)) fatal(_("invalid version number `%s'"), version.c_str());
  return strverscmp(first.c_str(), second.c_str());
}

/// OPERATOR VERSION [VERSION] SWITCH RESULT
std::string version_compare_spec_function(driver &run, const argument_list &words) {
  if (words.size() < 3) fatal(_("too few arguments to %%:version-compare"));
  const std::string op = words[0].substr(0, 2);
  // Only "><" and "<>" take two versions; "!<" and "!>" also have an angle bracket second, hence
  // the test of the first character.
  const size_t versions = contains("<>", char_at(op, 1)) && op[0] != '!' ? 2 : 1;
  // After this check the switch is at `versions` + 1 and the result is the last word.
  if (words.size() != versions + 3) fatal(_("too many arguments to %%:version-compare"));

  const std::string &name = words[versions + 1];
  const std::vector<size_t> given = run.switches.find_live({name, true});
  // Whether the last live use of the switch carries a version at or above the given one. An absent
  // switch reaches nothing, and no comparison is made for it.
  auto reaches = [&](size_t version) {
    return !given.empty() &&
           compare_version_strings(run.switches.entries[given.back()].text.substr(name.size()),
                                   words[version]) >= 0;
  };
  const bool reaches_first = reaches(1), reaches_last = reaches(versions);
  // An absent switch satisfies every operator but ">=" and "><". The range includes its first
  // version and not its last: for "><" with 10.4 and 10.6, 10.4 and 10.5 hold and 10.6 does not.
  // With a single version both tests are the same.
  const std::pair<std::string_view, bool> outcomes[] = {{">=", reaches_first},
                                                        {"!<", reaches_first || given.empty()},
                                                        {"<", !reaches_first},
                                                        {"!>", !reaches_first},
                                                        {"><", reaches_first && !reaches_last},
                                                        {"<>", !reaches_first || reaches_last}};
  for (auto [spelling, holds] : outcomes)
    if (op == spelling) return holds ? words.back() : "";
  fatal(_("unknown operator '%s' in %%:version-compare"), words[0].c_str());
}

std::optional<std::string> last_word_of(driver &run, const char *spec) {
  // A spec that cannot be evaluated counts as one without words.
  argument_list words = words_of_spec(run, spec).value_or(argument_list());
  if (words.empty()) return std::nullopt;
  return words.back();
}

std::string new_random_seed() {
  timeval now;
  gettimeofday(&now, nullptr);
  // Milliseconds, cut to 32 bits, are mixed with the process number, so that drivers started in
  // the same millisecond still get different seeds.
  return string_printf("0x%x",
                       static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_usec / 1000) ^ getpid());
}

std::string compare_debug_dump_opt_spec_function(driver &run, const argument_list &words) {
  if (!words.empty()) fatal(_("too many arguments to %%:compare-debug-dump-opt"));
  debug_comparison &comparison = run.compare_debug;
  std::optional<std::string> dump = last_word_of(run, "%{fdump-final-insns=*:%*}");
  // A dump named "." is handled even when no comparison is on, because its real name must still be
  // worked out.
  if (dump != "." && !comparison.is_on()) return "";

  std::string option;
  // There are three cases. A file named by the user is recorded and needs no new option. For "."
  // the name comes from the output, so "-o x.o" gives "x.o.gkd". With no dump option, which gets
  // here only during a comparison, a temporary name is made.
  if (!dump || dump == ".") {
    dump = dump ? last_word_of(run, "%{o*:%*}%{!o:%{!S:%b%O}%{S:%b.s}}").value_or("") + ".gkd"
                : last_word_of(run, "%g.gkd");
    driver_assert(dump);
    option = as_literal_spec("-fdump-final-insns=" + *dump);
  }
  // The first compilation fills slot 0 and the second slot 1, so neither name overwrites the
  // other.
  comparison.dumps[comparison.is_second()] = dump;

  // Both compilations must get the same seed.
  const std::string seed = comparison.is_second() ? std::exchange(comparison.random_seed, "")
                                                  : comparison.random_seed = new_random_seed();
  // A seed given by the user wins over this one. The second compilation takes the stored seed and
  // leaves it empty, and an empty seed adds no option.
  return seed.empty() ? option : concat("%{!frandom-seed=*:-frandom-seed=", seed, "} ", option);
}

std::string compare_debug_self_opt_spec_function(driver &run, const argument_list &words) {
  if (!words.empty()) fatal(_("too many arguments to %%:compare-debug-self-opt"));
  if (!run.compare_debug.is_second()) return "";
  // The output name is saved before the answer below removes "-o";
  // `compare_debug_auxbase_opt_spec_function` then uses it, so that function has to be called
  // after this one.
  if (std::optional<std::string> output = last_word_of(run, "%{c|S:%{o*:%*}}"))
    run.compare_debug.auxbase_option = "-auxbase-strip " + as_literal_spec(*output);
  // The options that name outputs or ask for dependencies are removed, so the second compilation
  // does not write over the results of the first. "-w" keeps it from repeating the warnings.
  return "%<o %<MD %<MMD %<MF* %<MG %<MP %<MQ* %<MT* %<fdump-final-insns=* -w -S -o %j "
         "%{!fcompare-debug-second:-fcompare-debug-second} " +
         run.compare_debug.options;
}

std::string compare_debug_auxbase_opt_spec_function(driver &run, const argument_list &words) {
  if (words.empty()) fatal(_("too few arguments to %%:compare-debug-auxbase-opt"));
  if (words.size() > 1) fatal(_("too many arguments to %%:compare-debug-auxbase-opt"));
  if (!run.compare_debug.is_second()) return "";
  if (!words[0].ends_with(".gk"))
    fatal(_("argument to %%:compare-debug-auxbase-opt does not end in .gk"));
  // Without a saved option the base comes from the argument: "foo.gk" gives "-auxbase foo".
  return run.compare_debug.auxbase_option.value_or("-auxbase " +
                                                   as_literal_spec(without_extension(words[0])));
}

struct spec_function {
  std::string_view name;
  // One signature serves the whole table, so functions that need neither the driver nor the words
  // leave those parameters unnamed.
  std::string (*call)(driver &run, const argument_list &words);
};

// A function can be called from a spec only under the name it has here.
constexpr spec_function static_spec_functions[] = {
    {"getenv", getenv_spec_function},
    {"if-exists", if_exists_spec_function},
    {"if-exists-else", if_exists_else_spec_function},
    {"replace-outfile", replace_outfile_spec_function},
    {"version-compare", version_compare_spec_function},
    {"include", include_spec_function},
    {"print-asm-header", print_asm_header_spec_function},
    {"compare-debug-dump-opt", compare_debug_dump_opt_spec_function},
    {"compare-debug-self-opt", compare_debug_self_opt_spec_function},
    {"compare-debug-auxbase-opt", compare_debug_auxbase_opt_spec_function},
};

}  // namespace

std::string call_spec_function(driver &run, const std::string &name,
                               const argument_list &arguments) {
  // The names are distinct, so the order of the table does not matter. An unknown name ends the
  // driver instead of expanding to nothing.
  for (const spec_function &function : static_spec_functions)
    if (function.name == name) return function.call(run, arguments);
  fatal(_("unknown spec function '%s'"), name.c_str());
}
