// Where the driver looks for programs, start files and headers.
//
// Each prefix is tried in several forms: under the machine and version, under the directory of the
// chosen library variant, and bare.  Prefixes of the installation move with it.

#pragma once

#include "pallum/config.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr char standard_exec_prefix[] = KALDRUNEX_PREFIX "/lib/yrc/";
inline constexpr char standard_libexec_prefix[] = KALDRUNEX_PREFIX "/libexec/yrc/";
inline constexpr char standard_bindir_prefix[] = KALDRUNEX_PREFIX "/bin/";
inline constexpr char just_machine_suffix[] = KALDRUNEX_TARGET "/";
inline constexpr char machine_suffix[] = KALDRUNEX_TARGET "/" KALDRUNEX_VERSION "/";

/// The subdirectories that hold the library variant for this run's options; empty for the default.
struct multilib_choice {
  std::string directory;
  std::string os_directory;
  /// The installation keeps the files of the o32 and n64 ABIs in a folder of that name inside each
  /// of the variant's directories, which the link searches before the directory itself; empty for
  /// n32, whose files are the directories' own.
  std::string abi_directory;
};

enum class prefix_forms { versioned_and_bare, versioned_only, versioned_and_machine };

struct prefix_entry {
  std::string prefix;
  /// "YRC" or "TANDRIKS": the part of the installation it belongs to, whose root the variable of
  /// that name followed by "_ROOT" can move.
  const char *component = nullptr;
  prefix_forms forms = prefix_forms::versioned_and_bare;
  bool os_multilib = false;
  bool from_option = false;  ///< Given with -B, and so searched before the others.
};

class prefix_search_list {
public:
  void add(prefix_entry entry);

  /// Every form of every prefix, in the order of searching.
  std::vector<std::string> directories(const multilib_choice &multilib = {}) const;
  /// Where the link looks for start files, libraries and scripts: every form, each after the
  /// ABI's folder in it where there is one.
  std::vector<std::string> library_directories(const multilib_choice &multilib) const;

  std::optional<std::string> find_readable(const std::string &name,
                                           const multilib_choice &multilib) const;
  std::optional<std::string> find_program(const std::string &name) const;

private:
  std::vector<prefix_entry> entries_;
};

bool is_directory(const std::string &path);

/// The path up to the last dot of its last component.
std::string_view without_extension(std::string_view path);

/// Says where the installation really is.
void set_std_prefix(std::string prefix);

/// Moves a path of the installation to the root of its component, and drops each "dir/../" whose
/// directory does not exist.
std::string update_path(std::string path, const char *component);
