/*
 * Turns spec text into commands and runs them. interpret() walks the text and hands each %-escape
 * to escape(), which passes the plain letters on to simple_escape(); both may call interpret()
 * again for nested specs. Characters gather in word_, end_word() moves the finished word into the
 * last command of stages_, and run_command() hands the stages to execute(). Marks set by escapes
 * such as %d or %s take effect when the word ends, so they must come before the blank that closes
 * it. Nested interpreters share the driver, and through it the depth counters, switches and
 * temporary names.
 */
#include "yrc/interpreter.h"

#include "pallum/scope.h"

#include <algorithm>
#include <unistd.h>

namespace {

constexpr std::string_view object_suffix = ".o";
constexpr char null_device[] = "/dev/null";

/// Specs can call one another through functions that have interpreters of their own.
constexpr int depth_limit = 500;

/// The escapes that stand for a named spec.
constexpr std::pair<char, const char *> spec_letters[] = {
    {'a', "asm"},  {'A', "asm_final"}, {'C', "ekt"},       {'E', "endfile"}, {'G', "libyrc"},
    {'l', "link"}, {'L', "lib"},       {'S', "startfile"}, {'1', "tovic"},   {'2', "tovicplus"}};

// The stop character stays in `text` for the caller to consume; if there is none, the whole text
// is taken.
std::string_view consume_until(std::string_view &text, std::string_view stops) {
  return consume_while(text, [&](char c) { return !contains(stops, c); });
}

bool is_suffix_char(char c) { return is_alnum(c) || c == '.'; }

/// The linker searches these two anyway.
bool is_worth_naming(const std::string &directory) {
  return directory != "/lib/" && directory != "/usr/lib/" && is_directory(directory);
}

/// Turns each "-Dname" into "-D__name__".
std::string with_reserved_macro_names(std::string_view spec) {
  // "-Dunix=1 -Dvax" becomes "-D__unix__=1 -D__vax__": a name ends at a blank, '=', '}' or the end
  // of the text.
  std::string rewritten;
  for (size_t at; (at = spec.find("-D")) != spec.npos;) {
    rewritten += spec.substr(0, at);
    spec.remove_prefix(at + 2);
    rewritten += concat("-D__", consume_until(spec, " \t=}"), "__");
  }
  return concat(rewritten, spec);
}

// Takes the text up to the ')' that has no partner and consumes that one as well. From "a(b)c) d"
// it returns "a(b)c" and leaves " d"; the depth falls to -1 at the second ')'.
std::string_view function_arguments(std::string_view &text) {
  int depth = 0;
  std::string_view arguments =
      consume_while(text, [&](char c) { return (depth += (c == '(') - (c == ')')) >= 0; });
  if (!consume(text, ')')) fatal(_("malformed spec function arguments"));
  return arguments;
}

// Names are remembered by suffix and uniqueness. %g, %m and %| share one name per suffix; %u and
// %j make a new one, which a later %U with the same suffix gets again.
const std::string &temporary_file(driver &run, const std::string &suffix, bool unique, bool fresh) {
  auto known = std::ranges::find_if(run.temp_names, [&](const temp_suffix_entry &entry) {
    return entry.suffix == suffix && entry.unique == unique;
  });
  temp_suffix_entry &entry =
      known != run.temp_names.end()
          ? *known
          : run.temp_names.emplace_back(temp_suffix_entry{suffix, unique, ""});
  if (fresh || entry.filename.empty()) entry.filename = make_temporary(suffix);
  return entry.filename;
}

std::string write_response_file(const driver &run, const argument_list &words) {
  // Under -save-temps the response file stays, and so needs no removing.
  const std::string name = run.save_temps ? make_temp_file() : make_temporary();
  unique_stream file = open_stream(name, "w");
  if (!file) fatal(_("could not open temporary response file %s"), name.c_str());
  if (!writeargv(words, file.get()))
    fatal(_("could not write to temporary response file %s"), name.c_str());
  // Buffered text may fail to reach the disk until the file is closed, so the close is checked
  // like the write.
  if (!close_stream(std::move(file)))
    fatal(_("could not close temporary response file %s"), name.c_str());
  return name;
}

}  // namespace

std::string_view input_basename(const driver &run) {
  return run.input ? lbasename(std::string_view(run.input->name)) : "";
}

// If nothing is left once the extension is gone, the full base name serves, so that names built
// from the stem are not empty.
std::string_view input_stem(const driver &run) {
  std::string_view stem = without_extension(input_basename(run));
  return stem.empty() ? input_basename(run) : stem;
}

// The backslash makes interpret() take the next character as it is, so "a%b" becomes "\a\%\b" and
// its percent sign starts no escape.
std::string as_literal_spec(std::string_view text) {
  std::string spec;
  for (char c : text) spec += {'\\', c};
  return spec;
}

bool do_spec(driver &run, const std::string &spec) {
  spec_interpreter interpreter(run);
  // The last command needs no newline, since run_command() runs what is left. If interpret()
  // fails, the words collected so far are dropped.
  return interpreter.interpret(spec) && interpreter.run_command();
}

std::optional<argument_list> words_of_spec(driver &run, const std::string &spec) {
  spec_interpreter interpreter(run);
  if (!interpreter.interpret(spec)) return std::nullopt;
  return interpreter.take_words();
}

void do_self_spec(driver &run, const std::string &spec) {
  const argument_list words = words_of_spec(run, spec).value_or(argument_list());
  // Removals that %< asked for while the spec was interpreted are settled before its words join
  // the switches.
  run.switches.commit_removals();
  for (size_t i = 0; i < words.size(); ++i) {
    if (!words[i].starts_with('-'))
      fatal(_("switch '%s' does not start with '-'"), words[i].c_str());
    run.switches.add(words, i, run.specs["switches_need_spaces"]);
  }
}

// Words and commands.

void spec_interpreter::append(std::string_view text) {
  word_ += text;
  word_started_ |= !text.empty();
}

void spec_interpreter::store(std::string word) {
  argument_list &command = stages_.back();
  if (!command.empty() && command.back() == "-o") output_name_ = word;
  command.push_back(std::move(word));
}

void spec_interpreter::end_word() {
  // word_started_ decides whether there is a word, not the text: an empty append starts none, and
  // text from %% or %R alone waits in word_ for the next word.
  if (!std::exchange(word_started_, false)) return;
  std::string word = std::exchange(word_, "");
  // Only a '|' standing alone opens a new stage: "a | b" gives two commands, while "a |b" keeps
  // "|b" as a plain word. A "|" that came from the command line does not set the flag.
  if (std::exchange(word_is_pipe_, false) && word == "|") {
    stages_.emplace_back();
    return;
  }
  // A start file that is not found keeps its plain name for the linker to deal with, but a missing
  // linker script is an error. The search comes before the marks below, so that they apply to the
  // path found.
  if (marks_.start_file) word = run_.find_start_file(word).value_or(word);
  if (marks_.linker_script) {
    std::optional<std::string> script = run_.find_start_file(word);
    if (!script)
      return error(_("unable to locate default linker script '%s' in the library search paths"),
                   word.c_str());
    store("--script");
    word = *script;
  }
  if (marks_.temporary) delete_always(word);
  if (marks_.output_file) delete_on_failure(word);
  if (marks_.output_file && run_.input) run_.input->outfile = word;
  store(std::move(word));
}

// end_word() alone leaves the marks in force for the next word; a blank, a newline or add_word()
// ends them too.
void spec_interpreter::separate_words() {
  end_word();
  marks_ = {};
}

void spec_interpreter::add_word(std::string_view text) {
  // The text joins whatever the word already holds, and blanks inside it do not split it.
  append(text);
  separate_words();
}

/// Whoever needed a response file to start the driver needs one for these names too.
void spec_interpreter::add_file_list(const argument_list &names) {
  // store() puts these names straight into the command, past the current word and its marks.
  if (run_.at_file_supplied) return store("@" + write_response_file(run_, names));
  for (const std::string &name : names) store(name);
}

argument_list spec_interpreter::take_words() {
  end_word();
  argument_list words;
  for (const argument_list &stage : stages_) {
    if (&stage != &stages_.front()) words.push_back("|");
    words.insert(words.end(), stage.begin(), stage.end());
  }
  return words;
}

bool spec_interpreter::run_command() {
  separate_words();
  xputenv("COLLECT_YRC_OPTIONS", run_.switches.quoted_text());
  // stages_ must hold at least one command, since store() uses back(); hence the fresh empty one.
  std::vector<argument_list> stages = std::exchange(stages_, {{}});
  std::erase(stages, argument_list());
  if (stages.empty()) return true;
  // The arguments and result of a spec function may yield words, but may not run commands.
  driver_assert(run_.function_depth == 0);
  return execute(run_, std::move(stages));
}

bool spec_interpreter::end_line() {
  separate_words();
  // The word must be ended first, because that is what turns a closing '|' into an empty stage.
  // With pipes the next line then continues the command; without them the stages so far run now,
  // and the next line is a command of its own.
  const bool awaits_next_stage = stages_.size() > 1 && stages_.back().empty();
  return (awaits_next_stage && run_.use_pipes) || run_command();
}

bool spec_interpreter::interpret(std::string_view spec, std::optional<std::string_view> matched) {
  // The counter belongs to the driver, so nesting through other interpreters counts towards the
  // same limit.
  depth_guard nesting(run_.spec_depth, depth_limit);
  if (nesting.exceeded()) fatal(_("spec failure: specs are nested too deeply"));
  for (std::string_view rest = spec; !rest.empty();) {
    if (consume(rest, '%')) {
      if (!escape(spec, rest, matched)) return false;
    } else if (consume(rest, '\n')) {
      if (!end_line()) return false;
    } else if (!consume_while(rest, is_blank).empty()) {
      separate_words();
    } else if (consume(rest, '|')) {
      end_word();
      append("|");
      word_is_pipe_ = true;
    } else {
      // Plain and escaped characters share this path. A backslash at the very end has nothing to
      // protect and adds nothing, which is why the removal is clamped to the size.
      consume(rest, '\\');
      append(rest.substr(0, 1));
      rest.remove_prefix(std::min<size_t>(rest.size(), 1));
    }
  }
  // Elsewhere the word stays open, so that text after a nested spec joins it, as ".o" does in
  // "%(name).o". Within a function's arguments each nested spec closes its word.
  if (run_.function_depth > 0) end_word();
  return true;
}

// Escapes.

bool spec_interpreter::escape(std::string_view spec, std::string_view &rest,
                              std::optional<std::string_view> matched) {
  if (rest.empty()) fatal(_("spec '%.*s' invalid"), PRINTF_VIEW(spec));
  const char letter = rest[0];
  rest.remove_prefix(1);
  switch (letter) {
  case '{': return group(rest);
  case ':': return spec_function(rest);
  case 'W': {
    if (!consume(rest, '{'))
      fatal(_("spec '%.*s' has invalid '%%W%c"), PRINTF_VIEW(spec), char_at(rest, 0));
    // The count tells whether the group yielded a word. If it did not, the last word belongs to
    // something earlier and must not be registered for deletion.
    const size_t words_before = stages_.back().size();
    if (!group(rest)) return false;
    end_word();
    if (stages_.back().size() > words_before) delete_on_failure(stages_.back().back());
    return true;
  }
  case '(':
  case '[': {
    std::string_view name = consume_until(rest, ")]");
    // Takes whichever bracket stopped the name, so either one closes both forms.
    consume(rest, char_at(rest, 0));
    if (letter == '(') return named_spec(name);
    error(_("warning: use of obsolete %%[ operator in specs"));
    return interpret(with_reserved_macro_names(run_.specs[name]));
  }
  case 'e':
  case 'n': {
    const std::string message(consume_until(rest, "\n"));
    consume(rest, '\n');
    // The message is passed as an argument, not as the format, so percent signs in it are
    // harmless. %e makes the whole spec fail; %n goes on.
    letter == 'e' ? error("%s", _(message.c_str())) : notice("%s\n", _(message.c_str()));
    return letter == 'n';
  }
  case 'x': {
    const bool opened = consume(rest, '{');
    const std::string option(opened ? consume_until(rest, "}") : "");
    if (!opened || !consume(rest, '}'))
      fatal(_("spec '%.*s' has invalid '%%x%c'"), PRINTF_VIEW(spec),
            opened ? '{' : char_at(rest, 0));
    if (std::ranges::count(run_.linker_options, option) == 0) run_.linker_options.push_back(option);
    return true;
  }
  case '<': {
    std::string_view name = consume_until(rest, " \t");
    // A closing '*' is cut off and passed as a flag: "%<mfoo*" gives "mfoo" and true.
    run_.switches.remove({name.substr(0, name.size() - name.ends_with('*')), name.ends_with('*')});
    return true;
  }
  case '.': suffix_subst_ = concat(".", consume_until(rest, " %")); return true;
  case '*':
    matched ? add_word(*matched)
            : error(_("spec failure: '%%*' has not been initialized by pattern match"));
    return true;
  case 'g':
  case 'u':
  case 'U':
  case 'j':
  case 'm':
  case '|': temporary_name(letter, spec, rest); return true;
  default: return simple_escape(letter);
  }
}

/// The escapes that are a single letter.
bool spec_interpreter::simple_escape(char letter) {
  // A compiler with a preprocessor spec of its own overrides the "ekt" spec that the table gives
  // for %C, so this test must come first.
  if (letter == 'C' && run_.input_file_compiler && run_.input_file_compiler->preprocessor_spec)
    return interpret(*run_.input_file_compiler->preprocessor_spec);
  for (auto [abbreviation, name] : spec_letters)
    if (letter == abbreviation) return named_spec(name);

  auto add_each = [&](const argument_list &options) {
    for (const std::string &option : options) add_word(option);
  };
  switch (letter) {
  case 'b':
  case 'B':
    append(!run_.save_temps_prefix.empty() ? run_.save_temps_prefix
           : letter == 'b'                 ? input_stem(run_)
                                           : input_basename(run_));
    // Keeps the names of the second compilation of a comparison apart from those of the first.
    if (run_.compare_debug.is_second()) append(".gk");
    break;
  case 'i': input_names(); break;
  case 'o': {
    argument_list objects;
    for (const input_file_entry &input : run_.infiles)
      if (input.outfile) objects.push_back(*input.outfile);
    add_file_list(objects);
    break;
  }
  case 'O': append(object_suffix); break;
  case 'D': library_directories(); break;
  case 'I': include_options(); break;
  // These two extend a word but do not start one.
  case '%': word_ += '%'; break;
  case 'R': word_ += run_.system_root ? *run_.system_root + run_.sysroot_suffix : ""; break;
  case 'd': marks_.temporary = true; break;
  case 's': marks_.start_file = true; break;
  case 'T': marks_.linker_script = true; break;
  case 'w': marks_.output_file = true; break;
  case 'V':
    // Without an output file this input no longer appears in what %o lists.
    if (run_.input) run_.input->outfile.reset();
    break;
  case 'X': add_each(run_.linker_options); break;
  case 'Y': add_each(run_.assembler_options); break;
  case 'Z': add_each(run_.preprocessor_options); break;
  default: error(_("spec failure: unrecognized spec option '%c'"), letter);
  }
  return true;
}

bool spec_interpreter::named_spec(std::string_view name) {
  // A copy, since a spec file that it includes may redefine it.
  return interpret(std::string(run_.specs[name]));
}

void spec_interpreter::input_names() {
  if (!run_.combine_inputs) return append(run_.input ? run_.input->name : "");
  argument_list names;
  for (input_file_entry &input : run_.infiles) {
    if (input.is_linker_argument() || input.compiler != run_.input_file_compiler) continue;
    names.push_back(input.name);
    // One command takes all inputs of this compiler, so each is marked as done.
    input.compiled = true;
  }
  add_file_list(names);
}

void spec_interpreter::library_directories() {
  for (std::string &directory : run_.startfile_prefixes.directories(run_.multilib)) {
    // Tested while the closing slash is still there, since is_worth_naming() compares with "/lib/"
    // and "/usr/lib/". The root directory keeps its slash.
    if (!is_worth_naming(directory)) continue;
    if (directory.size() > 1 && directory.ends_with('/')) directory.pop_back();
    add_word("-L" + directory);
  }
}

void spec_interpreter::include_options() {
  auto add_option = [&](const char *option, const std::string &operand) {
    add_word(option);
    add_word(operand);
  };
  if (!run_.multilib.directory.empty()) add_option("-imultilib", run_.multilib.directory);
  if (run_.yrc_exec_prefix) add_option("-iprefix", *run_.yrc_exec_prefix);
  if (run_.system_root) add_option("-isysroot", *run_.system_root + run_.sysroot_headers_suffix);

  const bool fixed_by_variant = !run_.specs["sysroot_hdrs_suffix_spec"].empty();
  // All "include" directories are named before any "include-fixed" one.
  for (std::string subdirectory : {"include", "include-fixed"}) {
    if (fixed_by_variant && subdirectory != "include")
      subdirectory += "/" + run_.multilib.directory;
    for (const std::string &directory : run_.include_prefixes.directories())
      if (is_worth_naming(directory + subdirectory))
        add_option("-isystem", directory + subdirectory);
  }
}

void spec_interpreter::temporary_name(char letter, std::string_view spec, std::string_view &rest) {
  std::string suffix(consume_while(rest, is_suffix_char));
  if (consume(rest, "%O")) {
    // A suffix may not go on after %O, so "%g%Ox" is refused.
    if (is_suffix_char(char_at(rest, 0)))
      fatal(_("spec '%.*s' has invalid '%%0%c'"), PRINTF_VIEW(spec), rest[0]);
    suffix += object_suffix;
  }
  if (run_.compare_debug.is_second()) suffix.insert(0, ".gk");

  if (run_.use_pipes && letter == 'm') return;
  // Otherwise a %d before this escape would have end_word() delete whatever is chosen below, even
  // the null device or a file that -save-temps keeps.
  marks_.temporary = false;
  // The first choice that fits wins: standard streams for a pipe, the null device for %j, a saved
  // name, then a temporary file. A saved name that is the input itself is passed over, as with
  // foo.i under -save-temps when %g.i is asked for; writing there would destroy the source.
  const std::string saved = concat(input_stem(run_), suffix);
  if (run_.use_pipes && letter == '|')
    append("-");
  else if (letter == 'j' && !run_.save_temps && access(null_device, W_OK) == 0)
    append(null_device);
  else if (!run_.save_temps_prefix.empty() &&
           !(run_.input && same_file(run_.save_temps_prefix + suffix, run_.input->name)))
    append(run_.save_temps_prefix + suffix);
  else if (run_.save_temps && run_.input && saved != run_.input->name &&
           !same_file(saved, run_.input->name))
    append(saved);
  else
    append(temporary_file(run_, suffix, contains("uUj", letter), contains("uj", letter)));
}

bool spec_interpreter::spec_function(std::string_view &rest) {
  const std::string name(
      consume_while(rest, [](char c) { return is_identifier_char(c) || c == '-'; }));
  if (rest.empty()) fatal(_("no arguments for spec function"));
  if (!consume(rest, '(')) fatal(_("malformed spec function name"));

  // Stays raised until this function returns, so it covers the result's interpretation as well as
  // the arguments.
  scoped_restore within_function(run_.function_depth, run_.function_depth + 1);
  std::optional<argument_list> arguments =
      words_of_spec(run_, std::string(function_arguments(rest)));
  if (!arguments) fatal(_("error in args to spec function '%s'"), name.c_str());
  const std::string result = call_spec_function(run_, name, *arguments);
  return result.empty() || interpret(result);
}
