// A tool of the build: makes every default linker script from the one template.
//
//   make_scripts TEMPLATE FOLDER BUILT-IN
//
// The scripts of the default emulation become the rows of a table in the file BUILT-IN; those of
// the others become files in FOLDER.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "pallum/config.h"
#include "pallum/files.h"
#include "pallum/text.h"

namespace {

// A row of emulations.def fills these fields by position, and mips.cc takes its name and format
// from the first two columns of the same rows. A change of the order must be made in all three
// places.
struct emulation {
  const char *name;
  const char *format;
  const char *big_format;
  const char *little_format;
  int address_bits;
  std::string_view library_folder;
};

// The order matters: main builds in the scripts of the first row and writes those of the others to
// files.
constexpr emulation emulations[] = {
#define EMULATION(...) {__VA_ARGS__},
#include "jov/emulation/emulations.def"
#undef EMULATION
};

struct script_kind {
  const char *suffix;
  const char *conditions;  ///< Those of the template that hold, separated by blanks.
  const char *title;
};

// The suffix tells the scripts of one emulation apart, so it must be unique. Two kinds may share
// their conditions: .x and .xn differ just in the title.
constexpr script_kind kinds[] = {
    {".x", "final paged", "Default linker script, for normal executables"},
    {".xc", "final paged combreloc", "Script for -z combreloc: combine and sort reloc sections"},
    {".xw", "final paged combreloc now",
     "Script for -z combreloc -z now -z relro: combine and sort reloc sections"},
    {".xd", "final paged pic", "Script for -pie: position-independent executables"},
    {".xdc", "final paged pic combreloc", "Script for -pie -z combreloc"},
    {".xdw", "final paged pic combreloc now", "Script for -pie -z combreloc -z now -z relro"},
    {".xs", "final paged pic shared", "Script for --shared: shared libraries"},
    {".xsc", "final paged pic shared combreloc", "Script for --shared -z combreloc"},
    {".xsw", "final paged pic shared combreloc now",
     "Script for --shared -z combreloc -z now -z relro"},
    {".xn", "final paged", "Script for -n: no demand paging"},
    {".xbn", "final", "Script for -N: text and data share pages"},
    {".xr", "partial", "Script for -r: relocatable output"},
    {".xu", "partial constructors", "Script for -Ur: relocatable output with constructor tables"},
};

// Knows three directives: @name stands for a value, @name[body] keeps the body if the condition
// holds, and @!name[body] keeps it if the condition does not. Bodies may nest.
class template_expander {
public:
  template_expander(const emulation &target, const script_kind &kind)
      : conditions_(concat(" ", kind.conditions, target.address_bits == 64 ? " wide " : " ",
                           target.library_folder.empty() ? "" : "own_libraries ")),
        values_{{"title", kind.title},
                {"format", target.format},
                {"big_format", target.big_format},
                {"little_format", target.little_format},
                {"bits", std::to_string(target.address_bits)},
                {"tool_folder", KALDRUNEX_PREFIX "/" KALDRUNEX_TARGET},
                {"library_folder", std::string(target.library_folder)},
                {"zero", contains(conditions_, " partial ") ? " 0" : ""}} {}

  /// Leaves out the template's comments and the lines that nothing is left of.
  std::string expand_script(std::string_view source) const {
    // Comment lines are dropped just at the head of the template; from the first line without a #
    // on, that character is ordinary text.
    std::string script;
    while (consume(source, '#')) source.remove_prefix(source.find('\n') + 1);
    // Expansion comes before the removal of blank lines, so a line whose one directive yields
    // nothing disappears as well.
    const std::string expanded = expand(source);
    for (const std::string_view line : split(expanded, '\n')) {
      if (!trim(line).empty()) script.append(trim_right(line)).append("\n");
    }
    return script;
  }

private:
  /// Consumes up to the end of the text or past the bracket that closes it.
  std::string expand(std::string_view &source) const {
    std::string text;
    // The same loop serves the whole template and a nested body. A bare ] ends either, so the
    // template can use that character for nothing else.
    while (!source.empty() && !consume(source, ']')) {
      text += consume_while(source, [](char c) { return c != '@' && c != ']'; });
      if (consume(source, '@')) text += expand_directive(source);
    }
    return text;
  }

  std::string expand_directive(std::string_view &source) const {
    const bool negated = consume(source, '!');
    const std::string name(consume_while(source, is_identifier_char));
    // An unknown value name throws and so stops the build, whereas an unknown condition merely
    // counts as one that does not hold.
    if (!consume(source, '[')) return values_.at(name);
    // The body is expanded even if it is then dropped, because that is what moves the source past
    // the closing bracket.
    const std::string body = expand(source);
    // For @!pic[A] without pic, false differs from true, so A stays; with pic, both are true and A
    // goes.
    return contains(conditions_, concat(" ", name, " ")) != negated ? body : "";
  }

  // Blanks surround each word, as in " final paged pic wide ", so that a search for " pic "
  // matches whole words. It is declared before the values because the value of "zero" is worked
  // out from it.
  std::string conditions_;
  std::map<std::string, std::string> values_;
};

[[noreturn]] void fail(const std::string &path) {
  std::perror(path.c_str());
  std::exit(EXIT_FAILURE);
}

void write_file(const std::string &path, const std::string &text) {
  unique_stream stream = open_stream(path, "w");
  // Buffered text may fail to reach the disk until the stream is closed, so the result of closing
  // counts too.
  if (!stream || std::fputs(text.c_str(), stream.get()) < 0 || !close_stream(std::move(stream)))
    fail(path);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) return EXIT_FAILURE;
  const std::optional<std::string> source = read_whole_file(argv[1]);
  if (!source) fail(argv[1]);

  std::string built_in;
  for (const emulation &target : emulations) {
    for (const script_kind &kind : kinds) {
      const std::string script = template_expander(target, kind).expand_script(*source);
      // Compares addresses, which works because the loop takes the rows by reference; a copy would
      // never be equal.
      if (&target == emulations) {
        // The raw string lets a script hold quotes and backslashes unescaped, as long as it does
        // not contain the closing mark itself.
        built_in += concat("{\"", kind.suffix, "\", R\"script(", script, ")script\"},\n");
      } else {
        write_file(concat(argv[2], "/", target.name, kind.suffix), script);
      }
    }
  }
  write_file(argv[3], built_in);
}
