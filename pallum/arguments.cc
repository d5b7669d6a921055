/*
 * Converts between command-line text and argument lists, and expands response files. `expandargv`
 * puts the program's name first in the result and passes each later argument to the expander,
 * which splits a readable "@file" with `buildargv` and feeds the pieces through the same step, so
 * response files may nest. `writeargv` is the reverse of `buildargv`, and its escapes must stay in
 * step with what `take_argument` undoes.
 */
#include "pallum/arguments.h"

#include "pallum/files.h"
#include "pallum/intl.h"
#include "pallum/process.h"
#include "pallum/text.h"

namespace {

bool is_quote(char c) { return c == '\'' || c == '"'; }

// Takes one argument off the front of `text` and stops at the white space behind it, which
// `buildargv` trims. A quote left open runs to the end of the text.
std::string take_argument(std::string_view &text) {
  std::string argument;
  char open_quote = '\0';
  bool escaped = false;
  for (; !text.empty(); text.remove_prefix(1)) {
    char c = text.front();
    if (std::exchange(escaped, false))
      argument += c;
    else if (c == '\\')
      escaped = true;
    else if (open_quote && c == open_quote)
      open_quote = '\0';
    else if (!open_quote && is_quote(c))
      open_quote = c;
    else if (!open_quote && is_space(c))
      break;
    else
      argument += c;
  }
  return argument;
}

class response_file_expander {
public:
  explicit response_file_expander(std::string program) : result_{std::move(program)} {}

  void add(std::string argument) {
    std::optional<std::string> contents;
    if (argument.starts_with('@')) contents = read_whole_file(argument.substr(1));
    if (contents)
      add_contents(argument.substr(1), contents->c_str());
    else
      result_.push_back(std::move(argument));
  }

  argument_list finish() { return std::move(result_); }

private:
  void add_contents(const std::string &path, std::string_view contents) {
    // `buildargv` would turn a blank file into one empty argument.
    if (trim(contents).empty()) return;
    for (const std::string &outer : open_files_)
      if (same_file(outer, path)) report_cycle(path);
    // A stack of the files being expanded: a file may be named twice in a row, but not inside
    // itself.
    open_files_.push_back(path);
    for (std::string &argument : buildargv(contents)) add(std::move(argument));
    open_files_.pop_back();
  }

  [[noreturn]] void report_cycle(const std::string &path) const {
    // The constructor put the program's name first, so `front()` exists.
    std::fprintf(stderr, _("%s: response file '%s' includes itself\n"), result_.front().c_str(),
                 path.c_str());
    xexit(1);
  }

  argument_list result_;
  std::vector<std::string> open_files_;
};

}  // namespace

argument_list buildargv(std::string_view text) {
  argument_list arguments;
  text = trim_left(text);
  do {
    arguments.push_back(take_argument(text));
    text = trim_left(text);
  } while (!text.empty());
  return arguments;
}

bool writeargv(std::span<const std::string> arguments, std::FILE *stream) {
  std::string text;
  for (const std::string &argument : arguments) {
    if (argument.empty()) text += "\"\"";
    for (char c : argument) {
      // White space includes the newline, so an argument that holds one is still read back whole.
      if (is_space(c) || is_quote(c) || c == '\\') text += '\\';
      text += c;
    }
    text += '\n';
  }
  return stream && std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

argument_list expandargv(argument_list arguments) {
  if (arguments.empty()) return arguments;
  response_file_expander expander(std::move(arguments.front()));
  for (std::string &argument : std::span(arguments).subspan(1)) expander.add(std::move(argument));
  return expander.finish();
}

std::vector<char *> argument_pointers(argument_list &arguments) {
  std::vector<char *> pointers;
  for (std::string &argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return pointers;
}
