// The specs: the texts from which every command that the driver runs is made.
//
// There are named specs, which others refer to, and one for each kind of input.  Spec files can
// replace and extend both.

#pragma once

#include "pallum/function_ref.h"

#include <deque>
#include <optional>
#include <span>
#include <string>

struct spec_entry {
  std::string name;
  std::string text;
};

struct compiler_entry {
  /// A suffix, "-" for standard input, or '@' and a language.
  std::string key;
  /// Or '@' and the language that the suffix stands for, or '#' and a language that is not
  /// installed.
  std::string spec;
  bool combinable = false;
  bool needs_preprocessing = false;
  std::optional<std::string> preprocessor_spec;
};

class spec_table {
public:
  /// The built-in specs, but for the target's extra ones, which a main spec file goes without.
  spec_table();
  void add_extra_specs();

  /// Empty for a name that no spec has.
  const std::string &operator[](std::string_view name) const;
  /// A text that begins with "+ " is appended to the old one.
  void set_spec(std::string_view name, std::string_view text);
  spec_entry *find(std::string_view name);

  /// Null for an input that goes to the linker as it is.
  const compiler_entry *lookup_compiler(std::string_view name,
                                        const std::optional<std::string> &language) const;

  /// Where a file that a spec file includes is.
  using file_finder = function_ref<std::optional<std::string>(const std::string &name)>;
  /// A main file may not have directives.
  void read_specs(const std::string &path, bool is_main, file_finder find_file);

  std::deque<spec_entry> named;
  std::deque<compiler_entry> compilers;  ///< Later rows win.
  std::string link_command;

private:
  int include_depth_ = 0;
};

/// Each adds the default that the tool chain was configured with, in place of "%(VALUE)".
struct option_default_spec {
  std::string_view name;
  std::string_view spec;
};
extern const std::span<const option_default_spec> option_default_specs;
std::optional<std::string_view> configured_default(std::string_view name);

/// The switches that these produce join the command line.
extern const std::span<const std::string_view> driver_self_specs;
