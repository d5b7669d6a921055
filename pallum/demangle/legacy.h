// The demangler of the five older C++ schemes; internal to this folder.
//
// These schemes have no tree: text is put together directly, from both ends, since a name is
// mangled before the class that it is printed after.  Each routine takes what it reads off the
// front of `text`.  Back-references let a short name ask for any amount of work, so all work is
// paid for from a budget.

#pragma once

#include "pallum/demangle/demangle.h"
#include "pallum/scope.h"
#include "pallum/text.h"

struct legacy_operator {
  std::string_view code;
  std::string_view spelling;
  bool ansi;  ///< One of the short codes, rather than the spelled-out names of the oldest scheme.
};

extern const std::span<const legacy_operator> optable;

/// Whether the character is one of the separators.
bool is_cplus_marker(char c);

class legacy_demangler {
public:
  static std::optional<std::string> demangle(std::string_view mangled, int options);
  static std::optional<std::string> demangle_operator(std::string_view opname, int options);

private:
  using cursor = std::string_view;

  /// Decides how a template value of the type is read; `none` is a failure.
  enum class type_kind { none, pointer, reference, integral, boolean, character, real };

  /// Shared with the demanglers of names nested in this one.
  struct budget {
    static constexpr int depth_limit = 200;
    int64_t left = 1 << 22;
    int depth = 0;
  };

  /// Odd: the name is a constructor (or destructor) of the class that follows.
  using special_member_count = int;
  static constexpr special_member_count keyed_to_global = 2;

  legacy_demangler(int options, budget &funds) : options_(options), budget_(&funds) {}

  bool kro_like() const { return options_ & (DMO_AUTO | DMO_KRO); }
  bool arm_family() const { return options_ & (DMO_LUCID | DMO_ARM | DMO_HP | DMO_EDG); }
  bool has(int any_option) const { return options_ & any_option; }
  const char *separator() const { return has(DMO_JAVA) ? "." : "::"; }
  depth_guard nest() { return depth_guard(budget_->depth, budget::depth_limit); }
  bool spend(size_t characters);
  bool append(std::string &out, std::string_view text);

  // legacy_text.cc
  static std::optional<int> count(cursor &text);
  static std::optional<int> count_with_underscores(cursor &text);
  static std::optional<int> short_count(cursor &text);
  static std::optional<std::string_view> counted_text(cursor &text);
  static std::string_view plain_class_name(std::string_view name);
  static int consume_qualifier(cursor &text);
  static const char *qualifier_text(int qualifiers);
  std::optional<std::string> operator_name(std::string_view name);

  // legacy_names.cc
  std::optional<std::string> whole_name(cursor text);
  std::optional<std::string> nested_name(std::string_view mangled);
  bool kro_special(cursor &text, std::string &out);
  bool virtual_table(cursor &text, std::string &out);
  bool static_member(cursor &text, std::string &out);
  bool thunk(cursor &text, std::string &out);
  bool type_information(cursor &text, std::string &out, const char *what);
  bool arm_virtual_table(cursor &text, std::string &out);
  bool prefix(cursor &text, std::string &out);
  bool split_at_underscores(cursor &text, std::string &out);
  bool iterate_function_name(cursor &text, size_t run, std::string &out);
  bool function_name(cursor &text, size_t run, std::string &out);

  struct signature_state;
  bool signature(cursor &text, std::string &out);
  bool signature_code(cursor &text, std::string &out, signature_state &state);
  bool signature_class(cursor &text, std::string &out);
  bool signature_underscore(cursor &text, std::string &out, signature_state &state);
  std::string special_member_name(std::string_view class_name);
  bool qualified_name(cursor &text, std::string &out, bool names_function = false);
  bool one_qualifier(cursor &text, std::string &so_far, std::string &last_name);

  // legacy_types.cc
  type_kind type(cursor &text, std::string &out);
  bool array_modifier(cursor &text, std::string &declarator);
  bool function_modifier(cursor &text, std::string &declarator);
  bool member_modifier(cursor &text, std::string &declarator);
  type_kind base_type(cursor &text, std::string &out);
  type_kind fundamental_type(cursor &text, std::string &out);
  type_kind fundamental_name(cursor &text, std::string &out);
  bool arguments(cursor &text, std::string &out);
  bool nested_arguments(cursor &text, std::string &out);
  bool repeated_type(cursor &text, std::vector<std::string> &list);
  bool one_argument(cursor &text, std::vector<std::string> &list);
  void remember_type(cursor from, cursor rest);
  bool remembered(const std::vector<std::string> &table, std::optional<int> index,
                  std::string &out);

  // legacy_templates.cc
  bool class_template(cursor &text, std::string &out, std::string *bare_name = nullptr,
                      bool remember = true);
  bool template_arguments(cursor &text, std::vector<std::string> &list);
  bool function_template(cursor &text, std::string &out);
  bool template_argument(cursor &text, std::string &out);
  bool template_template_parameter(cursor &text, std::string &out);
  bool template_parameter(cursor &text, std::string &out);
  bool template_value(cursor &text, std::string &out, type_kind kind);
  bool integral_value(cursor &text, std::string &out);
  bool address_value(cursor &text, std::string &out, bool is_pointer);
  bool constant_expression(cursor &text, std::string &out, type_kind kind);
  bool class_name(cursor &text, std::string &out);
  void parameterised_name(std::string_view name, cursor &after, std::string &out);
  void hp_template_arguments(cursor &text, std::string &out);
  bool hp_template_argument(cursor &text, std::string &out);
  bool embedded_template_arguments(cursor text, std::string &out);

  int options_;
  budget *budget_;
  std::vector<std::string_view> types_;  ///< Mangled, for T and N.
  std::vector<std::string> ktypes_;      ///< Prefixes of qualified names, for K.
  std::vector<std::string> btypes_;      ///< Class names, for B.
  std::optional<std::vector<std::string>> template_args_;
  special_member_count constructor_ = 0;
  special_member_count destructor_ = 0;
  bool import_stub_ = false;
  bool forgetting_types_ = false;
};
