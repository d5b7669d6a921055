// The librarian language: commands read from standard input that build a new archive.
//
// Nothing reaches the archive until SAVE. A failing command ends the run, unless the input is a
// terminal. A command works through its list of names from the last to the first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tandriks/pek/archive_file.h"

using name_list = std::vector<std::string>;

class librarian {
public:
  explicit librarian(archive_settings settings);

  void prompt() const;

  void pek_open(const std::string &name, bool create);
  void pek_addmod(const name_list &names);
  void pek_addlib(const std::string &name, const name_list &names);
  void pek_delete(const name_list &names);
  void pek_replace(const name_list &names);
  void pek_extract(const name_list &names);
  void pek_list();
  void pek_directory(const std::string &name, const name_list &names,
                     const std::optional<std::string> &listing_name);
  void pek_clear();
  void pek_save();
  /// Drops the archive being built, unsaved.
  void pek_end() { output_.reset(); }
  void toggle_verbose() { settings_.verbose = !settings_.verbose; }

private:
  struct output_archive {
    output_archive(const std::string &name, std::unique_ptr<unfinished_file> temporary)
        : real_name(name), temporary(std::move(temporary)) {}

    std::string real_name;
    std::unique_ptr<unfinished_file> temporary;
    std::vector<quv_ptr> sources;  ///< The files and archives that the modules come from.
    member_chain modules;
  };

  void maybequit() const;

  /// Reports a failing command; `format` takes the program's name and `name`.
  void fail(const char *format, const std::string &name = "") const;
  bool require_output(const char *complaint = nullptr) const;
  bool load_modules(const std::string &name);
  quv *open_module(const std::string &name);

  archive_settings settings_;
  bool interactive_;
  std::optional<output_archive> output_;
};

/// Runs the script and answers the exit status.
int mri_emul(const archive_settings &settings);
