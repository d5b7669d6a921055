// What the command line selected. The target's own options are kept by its back end.

#pragma once

#include <optional>
#include <string>

/// The debugging information that the assembler itself generates for the source.
enum class debug_format {
  unspecified,
  none,  ///< the source brings its own
  stabs,
  ecoff,
  dwarf2 = 5,
};

/// The bits of `listing`, with the sub-option of -a that sets each.
enum listing_option : unsigned {
  LISTING_ASSEMBLY = 1,          ///< l
  LISTING_SYMBOLS = 2,           ///< s
  LISTING_NO_FORMS = 4,          ///< n
  LISTING_HIGH_LEVEL = 8,        ///< h
  LISTING_NO_DEBUGGING = 16,     ///< d
  LISTING_NO_CONDITIONALS = 32,  ///< c
  LISTING_MACROS = 64,           ///< m
  LISTING_GENERAL = 128,         ///< g
  LISTING_DEFAULT = LISTING_ASSEMBLY | LISTING_SYMBOLS | LISTING_HIGH_LEVEL,
};

inline const char *myname = "as";
inline std::string out_file_name = "a.out";

/// Set by the emulation, then by the target's options.
inline bool target_big_endian = true;

inline bool flag_always_generate_output = false;  ///< -Z
inline bool flag_keep_locals = false;             ///< -L
inline bool flag_mri = false;                     ///< -M, and .mri while assembling
inline bool flag_readonly_data_in_text = false;   ///< -R
inline bool flag_no_warnings = false;             ///< -W
inline bool flag_fatal_warnings = false;
inline bool flag_no_comments = false;  ///< -f
inline bool flag_print_statistics = false;
inline bool flag_strip_local_absolute = false;
inline bool flag_traditional_format = false;
inline bool flag_execstack = false;
inline bool flag_noexecstack = false;
inline bool flag_macro_alternate = false;

inline debug_format debug_type = debug_format::unspecified;
inline bool use_kro_debug_info_extensions = false;

/// A set of `listing_option` bits; zero when no listing is made.
inline unsigned listing = 0;
inline std::optional<std::string> listing_filename;
inline int listing_lhs_width = 1;         ///< words of data on a line
inline int listing_lhs_width_second = 1;  ///< words of data on a continuation line
inline int listing_lhs_cont_lines = 4;
inline int listing_rhs_width = 100;  ///< characters of source on a line
