// How the C++ driver and the preprocessor rewrite their command lines.

#include "yrc/driver.h"

#include <algorithm>

namespace {

using text_list = std::initializer_list<std::string_view>;

bool is_any_of(std::string_view word, text_list choices) {
  return std::ranges::count(choices, word) != 0;
}

bool ends_with_any(std::string_view name, text_list suffixes) {
  return std::ranges::any_of(suffixes,
                             [&](std::string_view suffix) { return name.ends_with(suffix); });
}

// The first character is not looked at; callers pass words already known to begin with '-'.
bool is_letter_option(std::string_view word, std::string_view letters) {
  return word.size() == 2 && contains(letters, word[1]);
}

/// Compiles C files as C++, and links the C++ and mathematics libraries if anything is linked.
class cplus_rewriter {
public:
  // marks_ runs parallel to words_, one mark for each word, and rebuild() reads them by the same
  // index.
  explicit cplus_rewriter(argument_list &arguments) : words_(arguments), marks_(arguments.size()) {}

  size_t rewrite() {
    for (size_t i = 1; i < words_.size(); ++i) {
      // A lone "-" or an empty word is neither option nor file here, and stays as it is.
      if (words_[i].size() < 2) continue;
      if (words_[i][0] == '-')
        examine_option(i);
      else
        examine_file(i);
    }
    // Must wait for the whole scan, since a late word such as -c still cancels the library.
    rebuild();
    return added_;
  }

private:
  enum class mark { none, as_cplus, math_library, c_library, dropped };
  // The order matters: rebuild() treats everything from `wanted` upwards as linking the library.
  enum class run_time { never, undecided, wanted, wanted_static };

  // Only an undecided state changes, so `never` and `wanted_static` both survive later files and
  // libraries.
  void want_library() { library_ = library_ == run_time::undecided ? run_time::wanted : library_; }

  void examine_option(size_t &i) {
    const std::string_view word = words_[i];
    if (is_any_of(word, {"-nostdlib", "-nodefaultlibs", "-MM", "-fsyntax-only"}) ||
        is_letter_option(word, "cSEM")) {
      library_ = run_time::never;
    } else if (word == "-lm" || word == "-lc") {
      marks_[i] = word == "-lm" ? mark::math_library : mark::c_library;
    } else if (word.starts_with("-x")) {
      // Accepts "-xc++" and "-x c++" alike; in the second form `i` moves on, so that the language
      // is not examined as a file. A closing "-x" gives an empty language.
      std::string_view language =
          word == "-x" && i + 1 < words_.size() ? words_[++i] : word.substr(2);
      if (is_any_of(language,
                    {"c++", "c++-ekt-output", "objective-c++", "objective-c++-ekt-output"}))
        want_library();
      language_given_ = true;
    } else if (word == "-static") {
      all_static_ = true;
    } else if (word == "-static-libmorvux") {
      if (library_ != run_time::never) library_ = run_time::wanted_static;
      marks_[i] = mark::dropped;
    } else {
      language_given_ |= word == "-ObjC++";
      if (word == "-ObjC++" || word == "-Xlinker" || word.starts_with("-Wl,") ||
          word.starts_with("-l"))
        want_library();
      bool takes_word = word == "-Xlinker" || is_letter_option(word, "bBVDUoeTuIYmLiA") ||
                        word_switch_takes_argument(word.substr(1));
      // Steps over the argument, which would otherwise be taken for an input: in "-o prog" the
      // word "prog" must not ask for the library.
      if (takes_word && ++i == words_.size())
        fatal(_("argument to '%s' missing\n"), words_[i - 1].c_str());
    }
  }

  void examine_file(size_t i) {
    // An explicit language exempts just the next file from the guess by suffix; the one after it
    // is examined again.
    if (std::exchange(language_given_, false)) return;
    // The suffix has to follow at least one character, so a file named just ".c" does not match.
    const std::string_view after_first = std::string_view(words_[i]).substr(1);
    if (ends_with_any(after_first, {".c", ".h", ".i"})) marks_[i] = mark::as_cplus;
    // A header alone does not ask for the library, though ".h" is still compiled as C++.
    if (!ends_with_any(after_first,
                       {".H", ".h", ".hpp", ".hp", ".hxx", ".h++", ".HPP", ".tcc", ".hh"}))
      want_library();
  }

  /// Takes the first such library out of its place; false if it is not named.
  bool take_out(mark library) {
    auto found = std::ranges::find(marks_, library);
    if (found != marks_.end()) *found = mark::dropped;
    return found != marks_.end();
  }

  void rebuild() {
    const bool links_library = library_ >= run_time::wanted;
    // If the library is not linked, take_out() is not called and -lm and -lc keep their places.
    const bool names_math = links_library && take_out(mark::math_library);
    const bool names_c = links_library && take_out(mark::c_library);

    argument_list out;
    for (size_t i = 0; i < words_.size(); ++i) {
      const std::string &word = words_[i];
      // "foo.c" becomes "-xc++ foo.c -xnone"; the closing -xnone lets the files after it be judged
      // by their own suffixes again.
      if (marks_[i] == mark::as_cplus)
        out.insert(out.end(), {word.back() == 'c'   ? "-xc++"
                               : word.back() == 'i' ? "-xc++-ekt-output"
                                                    : "-xc++-header",
                               word, "-xnone"});
      else if (marks_[i] != mark::dropped)
        out.push_back(word);
    }
    if (library_ == run_time::wanted_static && !all_static_)
      out.insert(out.end(), {"-Wl,-Bstatic", "-lmorvux", "-Wl,-Bdynamic"});
    else if (links_library)
      out.push_back("-lmorvux");
    // A linker resolves from left to right, so the libraries follow the objects and one another:
    // "a.o -lm" becomes "a.o -lmorvux -lm".
    if (links_library) out.push_back("-lm");
    if (names_c) out.push_back("-lc");
    // Counts the libraries that the user did not name: two as a rule, one if -lm was there
    // already. A moved -lc adds nothing.
    added_ = links_library ? 2 - names_math : 0;
    words_ = std::move(out);
  }

  argument_list &words_;
  std::vector<mark> marks_;
  run_time library_ = run_time::undecided;
  bool all_static_ = false;
  bool language_given_ = false;
  size_t added_ = 0;
};

/// Forces -E, reads standard input by default, and takes a second file as the output.
size_t rewrite_for_preprocessor(argument_list &words) {
  argument_list out = {words[0]};
  bool has_e = false, language_given = false, reads_standard_input = false;
  int files = 0;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string &word = words[i];
    if (word == "-S" || word == "-c")
      fatal(_("\"%s\" is not a valid option to the preprocessor"), word.c_str());
    has_e |= word == "-E";
    language_given |= word.starts_with("-x");
    reads_standard_input |= word == "-";

    if (!word.starts_with('-')) {
      if (++files > 2) fatal(_("too many input files"));
      // Of "in.txt out" the first gets -xc before it, for its unknown suffix, and the second
      // becomes "-o out".
      if (files == 2)
        out.push_back("-o");
      else if (!language_given && !ends_with_any(word, {".c", ".C", ".S", ".m", ".cc", ".cxx",
                                                        ".cpp", ".cp", ".c++", ".sx"}))
        out.push_back(word.ends_with(".s") ? "-xassembler-with-ekt" : "-xc");
    }
    out.push_back(word);
    // The argument is copied along with its option, so that it does not count as a file.
    if (word.starts_with('-') && switch_takes_argument(word.substr(1)) && i + 1 < words.size())
      out.push_back(words[++i]);
  }
  if (!has_e) out.insert(out.begin() + 1, "-E");
  if (files == 0 && !reads_standard_input) out.push_back("-");
  words = std::move(out);
  return 0;
}

}  // namespace

const language_hooks c_hooks = {};
const language_hooks cplus_hooks = {
    .rewrite_arguments = [](argument_list &words) { return cplus_rewriter(words).rewrite(); }};
const language_hooks preprocessor_hooks = {.rewrite_arguments = rewrite_for_preprocessor,
                                           .only_preprocesses = true};
