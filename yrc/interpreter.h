// The interpreter of the spec language.
//
// A spec is words with %-escapes among them.  Characters collect in the current word, words in the
// current command, and a newline runs that command at once.  Whatever comes from the command line
// or from a file's name is inserted as it is and never interpreted.

#pragma once

#include "yrc/driver.h"

/// Interprets a spec and runs its commands; false if anything fails.
bool do_spec(driver &run, const std::string &spec);

/// The words that a spec yields; nothing if it fails.
std::optional<argument_list> words_of_spec(driver &run, const std::string &spec);

/// Adds the words that a spec yields to the switches.
void do_self_spec(driver &run, const std::string &spec);

/// Calls the function that "%:name(arguments)" names; answers a spec to interpret in its place.
std::string call_spec_function(driver &run, const std::string &name,
                               const argument_list &arguments);

/// A spec that yields exactly this text, as part of one word.
std::string as_literal_spec(std::string_view text);

/// The current input's name without directory; and also without suffix.
std::string_view input_basename(const driver &run);
std::string_view input_stem(const driver &run);

class spec_interpreter {
public:
  explicit spec_interpreter(driver &run) : run_(run) {}

  /// `matched` is what "%*" stands for.
  bool interpret(std::string_view spec, std::optional<std::string_view> matched = {});
  bool run_command();
  argument_list take_words();

  /// The word after the latest "-o".
  const std::optional<std::string> &output_name() const { return output_name_; }

private:
  /// What is to be done with the current word when it ends.
  struct word_marks {
    bool temporary = false;
    bool output_file = false;
    bool start_file = false;
    bool linker_script = false;
  };

  // interpreter.cc
  void append(std::string_view text);
  void end_word();
  void separate_words();
  void store(std::string word);
  void add_word(std::string_view text);
  void add_file_list(const argument_list &names);
  bool end_line();
  bool escape(std::string_view spec, std::string_view &rest,
              std::optional<std::string_view> matched);
  bool simple_escape(char letter);
  void input_names();
  void library_directories();
  void include_options();
  void temporary_name(char letter, std::string_view spec, std::string_view &rest);
  bool named_spec(std::string_view name);
  bool spec_function(std::string_view &rest);

  // groups.cc
  bool group(std::string_view &rest);
  bool group_body(std::string_view &rest, std::optional<switch_pattern> matched, bool all_starred);
  void give_switch(size_t index, bool with_name);

  driver &run_;
  std::vector<argument_list> stages_ = {{}};
  std::string word_;
  bool word_started_ = false;
  bool word_is_pipe_ = false;  ///< It began with a '|' of the spec itself.
  word_marks marks_;
  std::optional<std::string> suffix_subst_;
  std::optional<std::string> output_name_;
};
