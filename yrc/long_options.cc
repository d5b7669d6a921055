// The long spellings of options.

#include "yrc/driver.h"

#include <algorithm>

namespace {

enum argument_form {
  no_argument,
  separate,         ///< Required, and passed as a word of its own.
  joined,           ///< Required, and joined to the short option.
  optional_joined,  ///< Only after '='.
  rest_joined,      ///< The long name is a prefix, and the rest of the word is the argument.
};

// `equivalent` is the start of what is put out; `form` says whether an argument is joined to it or
// follows as its own word.
struct long_option {
  std::string_view name;
  std::string_view equivalent;
  argument_form form = no_argument;

  // Only these two forms may take the next word. An optional argument has to come after '=', and a
  // rest_joined one is part of the word itself.
  bool requires_argument() const { return form == separate || form == joined; }
};

/// The first row that matches wins.
constexpr long_option option_map[] = {
    {"--all-warnings", "-Wall"},
    {"--ansi", "-ansi"},
    {"--assemble", "-S"},
    {"--assert", "-A", separate},
    {"--classpath", "-fclasspath=", joined},
    {"--bootclasspath", "-fbootclasspath=", joined},
    {"--CLASSPATH", "-fclasspath=", joined},
    {"--combine", "-combine"},
    {"--comments", "-C"},
    {"--comments-in-macros", "-CC"},
    {"--compile", "-c"},
    {"--debug", "-g", optional_joined},
    {"--define-macro", "-D", joined},
    {"--dependencies", "-M"},
    {"--dump", "-d", separate},
    {"--dumpbase", "-dumpbase", separate},
    {"--dumpdir", "-dumpdir", separate},
    {"--encoding", "-fencoding=", joined},
    {"--entry", "-e"},
    {"--extra-warnings", "-W"},
    {"--extdirs", "-fextdirs=", joined},
    {"--for-assembler", "-Wa", separate},
    {"--for-linker", "-Xlinker", separate},
    {"--force-link", "-u", separate},
    {"--coverage", "-coverage"},
    {"--imacros", "-imacros", separate},
    {"--include", "-include", separate},
    {"--include-barrier", "-I-"},
    {"--include-directory", "-I", joined},
    {"--include-directory-after", "-idirafter", separate},
    {"--include-prefix", "-iprefix", separate},
    {"--include-with-prefix", "-iwithprefix", separate},
    {"--include-with-prefix-before", "-iwithprefixbefore", separate},
    {"--include-with-prefix-after", "-iwithprefix", separate},
    {"--language", "-x", separate},
    {"--library-directory", "-L", separate},
    {"--machine", "-m", joined},
    {"--machine-", "-m", rest_joined},
    {"--no-canonical-prefixes", "-no-canonical-prefixes"},
    {"--no-integrated-ekt", "-no-integrated-ekt"},
    {"--no-line-commands", "-P"},
    {"--no-precompiled-includes", "-noprecomp"},
    {"--no-standard-includes", "-nostdinc"},
    {"--no-standard-libraries", "-nostdlib"},
    {"--no-warnings", "-w"},
    {"--optimize", "-O", optional_joined},
    {"--output", "-o", separate},
    {"--output-class-directory", "-foutput-class-dir=", joined},
    {"--param", "--param", separate},
    {"--pass-exit-codes", "-pass-exit-codes"},
    {"--pedantic", "-pedantic"},
    {"--pedantic-errors", "-pedantic-errors"},
    {"--pie", "-pie"},
    {"--pipe", "-pipe"},
    {"--prefix", "-B", separate},
    {"--preprocess", "-E"},
    {"--print-search-dirs", "-print-search-dirs"},
    {"--print-file-name", "-print-file-name=", joined},
    {"--print-libyrc-file-name", "-print-libyrc-file-name"},
    {"--print-missing-file-dependencies", "-MG"},
    {"--print-multi-lib", "-print-multi-lib"},
    {"--print-multi-directory", "-print-multi-directory"},
    {"--print-multi-os-directory", "-print-multi-os-directory"},
    {"--print-prog-name", "-print-prog-name=", joined},
    {"--print-sysroot", "-print-sysroot"},
    {"--print-sysroot-headers-suffix", "-print-sysroot-headers-suffix"},
    {"--profile", "-p"},
    {"--profile-blocks", "-a"},
    {"--quiet", "-q"},
    {"--resource", "-fcompile-resource=", joined},
    {"--save-temps", "-save-temps"},
    {"--shared", "-shared"},
    {"--silent", "-q"},
    {"--specs", "-specs=", joined},
    {"--static", "-static"},
    {"--std", "-std=", joined},
    {"--symbolic", "-symbolic"},
    {"--sysroot", "--sysroot=", joined},
    {"--time", "-time"},
    {"--trace-includes", "-H"},
    {"--traditional", "-traditional"},
    {"--traditional-ekt", "-traditional-ekt"},
    {"--trigraphs", "-trigraphs"},
    {"--undefine-macro", "-U", joined},
    {"--user-dependencies", "-MM"},
    {"--verbose", "-v"},
    {"--warn-", "-W", rest_joined},
    {"--write-dependencies", "-MD"},
    {"--write-user-dependencies", "-MMD"},
    {"--", "-f", rest_joined},
};

/// The last row matches whatever begins with two dashes.
const long_option *find_long_option(std::string_view word) {
  // `word` must begin with "--", or there may be no match and the result could not be
  // dereferenced. A full name has to come before longer names that begin with it, as "--include"
  // does before "--include-barrier", since an equal or shorter word takes the first name it
  // begins.
  return std::ranges::find_if(option_map, [&](const long_option &row) {
    if (word.size() <= row.name.size()) return row.name.starts_with(word);
    // "--output-class-directory=d" passes the "--output" row, because a '-' and not a '=' follows
    // that name. "--machine-arch" passes "--machine" in the same way and is caught by
    // "--machine-".
    return word.starts_with(row.name) && (word[row.name.size()] == '=' || row.form == rest_joined);
  });
}

bool is_ambiguous(std::string_view word, const long_option *first_match) {
  // A full name is not ambiguous, even if longer ones begin with it: "--output" is accepted, while
  // "--out" also fits "--output-class-directory" and is refused. Looking at later rows is enough,
  // since no earlier one matched.
  return word.size() < first_match->name.size() &&
         std::any_of(first_match + 1, std::end(option_map),
                     [&](const long_option &row) { return row.name.starts_with(word); });
}

/// Translates `words[index]`, and moves `index` to its argument if that is the next word.
void translate(const argument_list &words, size_t &index, argument_list &out) {
  std::string_view word = words[index];
  const long_option &row = *find_long_option(word);
  // Usable as a C string because the names are views of whole literals.
  const char *name = row.name.data();
  // On this and the other early errors nothing is put out for the word.
  if (is_ambiguous(word, &row)) return error(_("ambiguous abbreviation %s"), words[index].c_str());

  std::optional<std::string_view> argument;
  if (word.size() > row.name.size()) {
    argument = word.substr(row.name.size());
    // Drops a single '=', so "--std=c99" leaves "c99" to be joined to "-std=".
    consume(*argument, '=');
  } else if (row.form == rest_joined) {
    return error(_("incomplete '%s' option"), name);
  } else if (row.requires_argument()) {
    if (index + 1 == words.size()) return error(_("missing argument to '%s' option"), name);
    argument = words[++index];
  }

  out.emplace_back(row.equivalent);
  // Covers plain options and optional arguments left out: "--debug" gives "-g" and does not touch
  // the next word, while "--debug=2" goes on to become "-g2".
  if (!argument) return;
  // The short option has already been put out, so "--verbose=1" yields "-v" besides the error.
  if (row.form == no_argument)
    error(_("extraneous argument to '%s' option"), name);
  else if (row.form == separate)
    out.emplace_back(*argument);
  else
    out.back() += *argument;
}

}  // namespace

bool option_takes_next_word(std::string_view option) {
  if (option.starts_with("--")) {
    const long_option *row = find_long_option(option);
    // Has to agree with translate(): a word longer than the name carries its argument already, and
    // an ambiguous one is refused without taking another.
    return option.size() <= row->name.size() && row->requires_argument() &&
           !is_ambiguous(option, row);
  }
  return consume(option, '-') && (switch_takes_argument(option) || option == "Xlinker" ||
                                  option == "Xpreprocessor" || option == "Xassembler");
}

argument_list translate_long_options(const argument_list &arguments) {
  // Word 0 is the program's name, so the list must not be empty.
  argument_list out = {arguments[0]};
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i].starts_with("--")) {
      translate(arguments, i, out);
      continue;
    }
    out.push_back(arguments[i]);
    // The argument is copied untranslated even if it looks like a long option: in "-Xlinker
    // --static" the second word is meant for the linker and must stay as it is.
    if (option_takes_next_word(arguments[i]) && i + 1 < arguments.size())
      out.push_back(arguments[++i]);
  }
  return out;
}
