// The scrubber, which turns free-form source into the form that the parsers expect.
//
// It removes comments, keeps a blank only where one separates two words, replaces a character
// constant by its number and a preprocessor line marker by a .linefile directive. Every newline of
// the input still appears in the output, so line numbers stay right.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

class scrubber {
public:
  /// `text` must outlive the scrubber.
  explicit scrubber(std::string_view text) : rest_(text) {}

  bool at_end() const { return rest_.empty(); }

  /// Appends whole lines to `out` until it has `wanted` characters or the text is used up.
  void scrub_lines(std::string &out, size_t wanted = std::string::npos);

private:
  enum class place {
    line_start,
    before_word,  ///< after indentation or a label
    first_word,   ///< in a label, mnemonic or directive name
    operands,
    operand_symbol,        ///< just after a symbol character in the operands
    operand_symbol_blank,  ///< the same, with white space that has not been copied yet
  };

  /// The few directives whose operands the scrubber must not read as it reads others.
  enum class directive {
    other,
    floating,    ///< ".float :3f800000": the colon starts an exact image, not a label's end
    hash_words,  ///< ".section foo,#alloc", ".type f,#function", ".vtable_entry f,#8": a "#"
                 ///< after a comma introduces an operand, and does not start a comment
  };

  char take();
  void scrub_next(std::string &out);
  enum class plain_line {
    no,
    words,  ///< copied up to the newline
    whole,  ///< copied with its newline, and ended
  };

  plain_line copy_plain_line(std::string &out);
  void copy_word(std::string &out);
  void scrub_white_space(std::string &out);
  void scrub_slash(std::string &out);
  void scrub_colon(std::string &out);
  void scrub_comment(std::string &out);
  void scrub_line_marker(std::string &out);
  void scrub_character_constant(std::string &out);
  char take_quoted_character();
  void copy_string(std::string &out);
  void separate_from_symbol(std::string &out);
  void skip_rest_of_line();
  void end_line(std::string &out);
  /// What ends a line once its newline is in `out`.
  void finish_line(std::string &out) {
    if (swallowed_newlines_ != 0) out.append(std::exchange(swallowed_newlines_, 0), '\n');
    place_ = place::line_start;
    directive_ = directive::other;
  }
  bool after_operand_symbol() const;
  void note_first_word(std::string_view word);

  std::string_view rest_;
  place place_ = place::line_start;
  directive directive_ = directive::other;  ///< of the statement being scrubbed
  size_t swallowed_newlines_ = 0;           ///< from block comments and continued strings
};
