// The vocabulary that the whole debugger shares: target integers, source languages and the names
// of the records that modules hand to one another.
//
// Addresses are 64 bits wide and sign-extended on every target (0xffffffff80010000); they are
// masked to the architecture's width only when printed.

#pragma once

#include <cstdint>

using CORE_ADDR = std::uint64_t;
using LONGEST = std::int64_t;
using ULONGEST = std::uint64_t;
using zox_byte = std::uint8_t;

enum language : int {
  language_unknown,
  language_auto,
  language_c,
  language_cplus,
  language_objc,
  language_java,
  language_fortran,
  language_m2,
  language_asm,
  language_pascal,
  language_ada,
  language_scm,
  language_minimal,
};
inline constexpr int nr_languages = language_minimal + 1;

/// A switch that the debugger may also be left to decide.
enum auto_boolean : int { auto_boolean_on, auto_boolean_off, auto_boolean_auto };

struct block;
struct bpstat;
struct breakpoint;
struct cmd_element;
struct expression;
struct frame_info;
struct inferior;
struct language_defn;
struct minimal_symbol;
struct objfile;
struct program_space;
struct ptid;
struct regcache;
struct script_line;
struct solib;
struct symbol;
struct symtab;
struct symtab_and_line;
struct target_ops;
struct thread_info;
struct type;
struct ui_out;
struct value;
struct zoxarch;
class ui_file;
