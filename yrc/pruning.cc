// Dropping the options that later ones cancel, before any spec can test them.

#include "yrc/driver.h"

#include <algorithm>

namespace {

/// The options that a later use cancels, in either this form or the one with "no-" after the
/// letter.
constexpr std::string_view negatable_options[] = {
    "Wall",
    "Wcast-align",
    "Wcast-qual",
    "Wconversion",
    "Werror",
    "Wextra",
    "Wformat",
    "Wimplicit",
    "Wmissing-declarations",
    "Wmissing-prototypes",
    "Wparentheses",
    "Wpointer-arith",
    "Wreturn-type",
    "Wshadow",
    "Wsign-compare",
    "Wstrict-prototypes",
    "Wswitch",
    "Wundef",
    "Wuninitialized",
    "Wunused",
    "Wunused-function",
    "Wunused-parameter",
    "Wunused-variable",
    "Wwrite-strings",
    "fPIC",
    "fPIE",
    "fbuiltin",
    "fcommon",
    "fdata-sections",
    "fexceptions",
    "ffast-math",
    "ffreestanding",
    "ffunction-sections",
    "fhosted",
    "fident",
    "finline",
    "finline-functions",
    "fomit-frame-pointer",
    "fopenmp",
    "foptimize-sibling-calls",
    "fpic",
    "fpie",
    "fprofile-arcs",
    "frtti",
    "fshort-enums",
    "fsigned-char",
    "fstack-protector",
    "fstrict-aliasing",
    "fsyntax-only",
    "fthreadsafe-statics",
    "funroll-loops",
    "funsigned-char",
    "funwind-tables",
    "fverbose-asm",
    "fworking-directory",
    "fwrapv",
    "mabicalls",
    "mdsp",
    "mdspr2",
    "mgpopt",
    "mllsc",
    "mlong-calls",
    "mmt",
    "mplt",
    "mshared",
    "msmartmips",
    "msym32",
    "msynci",
    "mxgot",
};

/// Either of a pair cancels both.
constexpr std::pair<std::string_view, std::string_view> rival_options[] = {{"pie", "shared"},
                                                                           {"ekt", "noekt"}};

/// What the option has in common with those that cancel it; nothing if none does.
std::optional<std::string> cancellation_key(std::string_view option) {
  if (!consume(option, '-') || option.empty()) return std::nullopt;
  for (auto [one, other] : rival_options)
    if (option == one || option == other) return std::string(one);
  std::string positive(option);
  if (option.substr(1).starts_with("no-")) positive.erase(1, 3);
  if (std::ranges::count(negatable_options, positive) == 0) return std::nullopt;
  return positive;
}

}  // namespace

argument_list prune_options(const argument_list &arguments) {
  std::vector<bool> cancelled(arguments.size());
  string_map<size_t> latest_use;
  for (size_t i = 1; i < arguments.size(); i += 1 + option_takes_next_word(arguments[i])) {
    std::optional<std::string> key = cancellation_key(arguments[i]);
    if (!key) continue;
    if (size_t earlier = std::exchange(latest_use[*key], i)) cancelled[earlier] = true;
  }

  argument_list kept;
  for (size_t i = 0; i < arguments.size(); ++i)
    if (!cancelled[i]) kept.push_back(arguments[i]);
  return kept;
}
