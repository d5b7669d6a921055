// The names of symbols: a linkage name and its demangled form, stored once per object file.

#include <cstring>

#include "pallum/demangle/demangle.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/run/progspace.h"
#include "zox/symtab/objfiles.h"

namespace {

constexpr int demangle_parameters = 1, demangle_ansi = 2, demangle_java = 4;
constexpr std::string_view java_prefix = "##JAVA$$";
// A demangled name carries its language in the byte before it.
static_assert(nr_languages <= 127);
// The table hashes a stored name as it hashes a key.
static_assert(objfile::demangled_name_traits::hash(objfile::demangled_name_entry{"_Z1fv", ""}) ==
              htab_hash_string("_Z1fv"));

/// The demangled form of a name, which may settle the symbol's language.
std::optional<std::string> symbol_find_demangled_name(general_symbol_info &g,
                                                      std::string_view mangled) {
  if (g.language == language_unknown) g.language = language_auto;
  if (g.language == language_objc || g.language == language_auto) {
    const language_defn *objc = language_def(language_objc);
    if (objc && objc->demangle) {
      if (auto demangled = objc->demangle(mangled, 0)) {
        g.language = language_objc;
        return demangled;
      }
    }
  }
  if (g.language == language_cplus || g.language == language_auto) {
    // A function template's name is looked up and shown without its return type, like any
    // other function's.
    if (auto demangled =
            cplus_demangle(mangled, demangle_parameters | demangle_ansi | DMO_RET_DROP)) {
      g.language = language_cplus;
      return demangled;
    }
  }
  if (g.language == language_java) {
    if (auto demangled =
            cplus_demangle(mangled, demangle_parameters | demangle_ansi | demangle_java))
      return demangled;
  }
  return std::nullopt;
}

/// Whether `symbol_find_demangled_name` tries to demangle a name of the language.
bool is_ever_demangled(enum language lang) {
  return lang == language_unknown || lang == language_auto || lang == language_objc ||
         lang == language_cplus || lang == language_java;
}

bool has_demangled_form(enum language lang) {
  return lang == language_cplus || lang == language_objc || lang == language_java ||
         lang == language_ada;
}

/// An Ada symbol's source name, as the language decodes it; null when it is the linkage name.
const char *decoded_ada_name(std::string_view linkage_name, objfile *file) {
  std::optional<std::string> decoded =
      language_demangle(language_def(language_ada), linkage_name, 0);
  if (!decoded || *decoded == linkage_name) return nullptr;
  return file->objfile_obstack.copy_string(*decoded);
}

}  // namespace

void symbol_init_language_specific(general_symbol_info &g, enum language lang) {
  g.language = lang;
  g.demangled_name = nullptr;
}

void symbol_set_names(general_symbol_info &g, std::string_view linkage_name, bool copy_name,
                      objfile *file) {
  if (g.language == language_ada) {
    // Ada is looked up by its linkage names, so they are not filed by their decoded forms.
    g.name = copy_name ? file->objfile_obstack.copy_string(linkage_name) : linkage_name.data();
    g.demangled_name = decoded_ada_name(linkage_name, file);
    return;
  }
  if (!copy_name && !is_ever_demangled(g.language) &&
      linkage_name.data()[linkage_name.size()] == 0) {
    // The name has no other form to file beside it, and stays where it is.
    g.name = linkage_name.data();
    g.demangled_name = nullptr;
    return;
  }
  // Java names are filed under a prefix of their own; the others under the name itself.
  std::string prefixed;
  std::string_view key = linkage_name;
  if (g.language == language_java) {
    prefixed = std::string(java_prefix) + std::string(linkage_name);
    key = prefixed;
  }
  bool added = false;
  objfile::demangled_name_entry &found = file->demangled_names_hash.find_or_insert(key, [&] {
    added = true;
    std::optional<std::string> demangled;
    if (is_ever_demangled(g.language)) demangled = symbol_find_demangled_name(g, linkage_name);
    const char *stored_key =
        !copy_name && g.language != language_java && linkage_name.data()[linkage_name.size()] == 0
            ? linkage_name.data()
            : file->objfile_obstack.copy_string(key);
    const char *stored_demangled = "";
    if (demangled && !demangled->empty()) {
      std::string tagged(1, static_cast<char>(g.language));
      tagged += *demangled;
      stored_demangled = file->objfile_obstack.copy_string(tagged) + 1;
    }
    return objfile::demangled_name_entry{stored_key, stored_demangled};
  });
  if (!added && (g.language == language_unknown || g.language == language_auto) &&
      *found.demangled) {
    // The language that demangling chose for the first symbol of this name holds for all.
    g.language = found.language();
  }
  g.name = found.name + (key.size() - linkage_name.size());
  g.demangled_name = *found.demangled ? found.demangled : nullptr;
}

const char *symbol_natural_name(const general_symbol_info &g) {
  if (has_demangled_form(g.language) && g.demangled_name) return g.demangled_name;
  return g.name;
}

const char *symbol_demangled_name(const general_symbol_info &g) {
  if (has_demangled_form(g.language)) return g.demangled_name;
  return nullptr;
}

const char *symbol_search_name(const general_symbol_info &g) {
  return g.language == language_ada ? g.name : symbol_natural_name(g);
}

const char *symbol_print_name(const general_symbol_info &g) {
  return demangle ? symbol_natural_name(g) : g.name;
}
