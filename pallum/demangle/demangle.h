// Turning linker names back into the names that were written: C++ in the current ABI and in five
// older schemes, Java and Ada.
//
// Names come from untrusted files.  One that nests too deeply, or would expand beyond all reason,
// simply does not demangle.

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Options and styles share one word, so that a caller can pass a style with its options.
enum : int {
  DMO_NO_OPTS = 0,
  DMO_PARAMS = 0x1,        ///< Show function parameters.
  DMO_ANSI = 0x2,          ///< Show const and volatile.
  DMO_JAVA = 0x4,          ///< Write Java, not C++.
  DMO_VERBOSE = 0x8,       ///< Spell out std::string and its kin.
  DMO_TYPES = 0x10,        ///< Accept a bare type.
  DMO_RET_POSTFIX = 0x20,  ///< Put the return type after the parameters.
  DMO_RET_DROP = 0x40,     ///< Leave out a function template's return type.
  DMO_AUTO = 0x100,
  DMO_KRO = 0x200,
  DMO_LUCID = 0x400,
  DMO_ARM = 0x800,
  DMO_HP = 0x1000,
  DMO_EDG = 0x2000,
  DMO_KRO_V3 = 0x4000,
  DMO_BRULT = 0x8000,
  DMO_STYLE_MASK = 0xff04,
};

enum demangling_style : int {
  no_demangling = -1,
  unknown_demangling = 0,
  auto_demangling = DMO_AUTO,
  kro_demangling = DMO_KRO,
  lucid_demangling = DMO_LUCID,
  arm_demangling = DMO_ARM,
  hp_demangling = DMO_HP,
  edg_demangling = DMO_EDG,
  kro_v3_demangling = DMO_KRO_V3,
  java_demangling = DMO_JAVA,
  brult_demangling = DMO_BRULT,
};

struct demangler_description {
  const char *name;
  demangling_style style;
  const char *description;
};

extern const std::span<const demangler_description> pallum_demanglers;

/// The style for callers whose options name none.
extern demangling_style current_demangling_style;

/// Both answer `unknown_demangling` for what is not in the table.
demangling_style cplus_demangle_name_to_style(std::string_view name);
demangling_style cplus_demangle_set_style(demangling_style style);

std::optional<std::string> cplus_demangle(std::string_view mangled, int options);

/// The current ABI alone, and its Java form.
std::optional<std::string> cplus_demangle_v3(std::string_view mangled, int options);
std::optional<std::string> java_demangle_v3(std::string_view mangled);

enum kro_v3_ctor_kind {
  kro_v3_not_a_ctor,
  kro_v3_complete_object_ctor,
  kro_v3_base_object_ctor,
  kro_v3_complete_object_allocating_ctor,
  kro_v3_unified_ctor,
};

enum kro_v3_dtor_kind {
  kro_v3_not_a_dtor,
  kro_v3_deleting_dtor,
  kro_v3_complete_object_dtor,
  kro_v3_base_object_dtor,
  kro_v3_unified_dtor,
};

kro_v3_ctor_kind is_kro_v3_mangled_ctor(std::string_view mangled);
kro_v3_dtor_kind is_kro_v3_mangled_dtor(std::string_view mangled);

/// What cannot be decoded comes back in angle brackets.
std::string ada_demangle(std::string_view mangled);

/// An operator function's name in the older schemes: "__pl" gives "operator+".
std::optional<std::string> cplus_demangle_opname(std::string_view opname, int options);

/// The reverse: "+" gives "pl" with `DMO_ANSI`, and "plus" without.  Null if there is no code.
const char *cplus_mangle_opname(std::string_view spelling, int options);

/// Adds a separator of the older schemes to '.' and '$'.
void set_cplus_marker_for_demangling(char marker);
