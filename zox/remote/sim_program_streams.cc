/*
 * Turns a program's argument text into open host descriptors for its standard streams. A lexer
 * first splits the text into words and redirection operators; open_program_streams then walks the
 * tokens from left to right, opening each named file and pointing a stream at it. The result owns
 * every descriptor it opened, in a list kept apart from the three stream numbers, because several
 * streams may share one descriptor. Ownership passes on by move only, and the last holder closes
 * the files.
 */
#include "zox/remote/sim_program_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <utility>

#include "zox/base/errors.h"

namespace {

enum class token_kind { word, input, output, append, error_output, error_append, error_to_output };

struct token {
  token_kind kind;
  std::string text;  ///< The word, or the operator as written.
};

/// The operators, longest first so that each is taken whole.
constexpr std::pair<std::string_view, token_kind> operators[] = {
    {"2>&1", token_kind::error_to_output},
    {"2>>", token_kind::error_append},
    {"2>", token_kind::error_output},
    {">>", token_kind::append},
    {">", token_kind::output},
    {"<", token_kind::input},
};

// The cast is needed because isspace is undefined for negative values, which a plain char above
// 127 may have.
bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)); }

/// Splits as a shell does: quotes group and a backslash escapes; only an operator outside quotes
/// redirects.
class argument_lexer {
public:
  explicit argument_lexer(std::string_view text) : text_(text) {}

  // Consumes the text as it goes, so a lexer serves for one call only; a second would return an
  // empty list.
  std::vector<token> tokens() {
    std::vector<token> found;
    for (;;) {
      while (position_ < text_.size() && is_blank(text_[position_])) ++position_;
      if (position_ == text_.size()) return found;
      found.push_back(next_token());
    }
  }

private:
  token next_token() {
    // Operators are recognised only where a token starts, so "2>f" redirects errors, while "a2>f"
    // gives the word "a2", then ">" and "f".
    for (const auto &[spelling, kind] : operators) {
      if (text_.substr(position_).starts_with(spelling)) {
        position_ += spelling.size();
        return {kind, std::string(spelling)};
      }
    }
    // Quoted and plain parts that touch form one word: a"b c"d becomes "ab cd". The first
    // character is never a blank, '<' or '>' here, so each call moves forward.
    std::string word;
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (is_blank(c) || c == '<' || c == '>') break;
      ++position_;
      if (c == '\'') {
        take_until('\'', word, false);
      } else if (c == '"') {
        // Double quotes still honour some backslash escapes, while single quotes take everything
        // as it stands.
        take_until('"', word, true);
      } else if (c == '\\' && position_ < text_.size()) {
        word += text_[position_++];
      } else {
        word += c;
      }
    }
    return {token_kind::word, std::move(word)};
  }

  // Within double quotes a backslash is dropped only before a backslash, a double quote, '$' or a
  // backquote; before other characters it is kept. A quote that is never closed takes the rest of
  // the text without an error.
  void take_until(char quote, std::string &word, bool escapes) {
    while (position_ < text_.size() && text_[position_] != quote) {
      const char c = text_[position_++];
      if (escapes && c == '\\' && position_ < text_.size() &&
          std::string_view("\\\"$`").find(text_[position_]) != std::string_view::npos) {
        word += text_[position_++];
      } else {
        word += c;
      }
    }
    if (position_ < text_.size()) ++position_;
  }

  // Only a view, so the caller's text must outlive the lexer.
  std::string_view text_;
  std::size_t position_ = 0;
};

// The default covers the two appending operators. Words and "2>&1" open no file and are dealt with
// before this is called.
int open_flags(token_kind kind) {
  switch (kind) {
  case token_kind::input: return O_RDONLY;
  case token_kind::output:
  case token_kind::error_output: return O_WRONLY | O_CREAT | O_TRUNC;
  default: return O_WRONLY | O_CREAT | O_APPEND;
  }
}

}  // namespace

// The source is left with no descriptors and an empty list, so that its destructor does not close
// what now belongs here.
program_streams::program_streams(program_streams &&other) noexcept
    : input(std::exchange(other.input, -1)), output(std::exchange(other.output, -1)),
      error(std::exchange(other.error, -1)), opened_(std::move(other.opened_)) {
  other.opened_.clear();
}

program_streams &program_streams::operator=(program_streams &&other) noexcept {
  if (this != &other) {
    // The files held so far are closed before the new ones are taken over. Without the self check,
    // an assignment to itself would close descriptors that it then keeps.
    for (const int fd : opened_) ::close(fd);
    input = std::exchange(other.input, -1);
    output = std::exchange(other.output, -1);
    error = std::exchange(other.error, -1);
    opened_ = std::move(other.opened_);
    other.opened_.clear();
  }
  return *this;
}

program_streams::~program_streams() {
  // Goes by the list and not by the three streams, so a descriptor that serves several streams is
  // closed once.
  for (const int fd : opened_) ::close(fd);
}

program_streams open_program_streams(const std::optional<std::string> &terminal,
                                     std::string_view arguments) {
  program_streams streams;
  const auto open_file = [&](const std::string &name, int flags) {
    // O_CLOEXEC keeps the file out of programs that the debugger executes, and O_NOCTTY keeps a
    // terminal from becoming the debugger's controlling one.
    const int fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) perror_with_name(name);
    // Recorded at once, so that a later error closes it when `streams` is destroyed.
    streams.opened_.push_back(fd);
    return fd;
  };
  if (terminal) streams.input = streams.output = streams.error = open_file(*terminal, O_RDWR);

  const std::vector<token> tokens = argument_lexer(arguments).tokens();
  for (auto each = tokens.begin(); each != tokens.end(); ++each) {
    if (each->kind == token_kind::word) continue;
    if (each->kind == token_kind::error_to_output) {
      // Copies where output goes at this moment, so order matters: ">f 2>&1" sends both streams to
      // f, while "2>&1 >f" leaves errors where output went before.
      streams.error = streams.output;
      continue;
    }
    const auto name = std::next(each);
    if (name == tokens.end() || name->kind != token_kind::word) {
      error(_("No file name after \"%s\" in the program's arguments."), each->text.c_str());
    }
    const int fd = open_file(name->text, open_flags(each->kind));
    // A later redirection of the same stream wins, but the earlier file has still been opened and
    // stays open until the streams are closed.
    if (each->kind == token_kind::input) streams.input = fd;
    if (each->kind == token_kind::output || each->kind == token_kind::append) streams.output = fd;
    if (each->kind == token_kind::error_output || each->kind == token_kind::error_append) {
      streams.error = fd;
    }
    each = name;
  }
  return streams;
}
