#include "quv/core/target.h"

#include <fnmatch.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "pallum/files.h"
#include "quv/core/arch.h"
#include "quv/core/intl.h"

namespace {

constexpr const quv_target *selectable_vectors[] = {
    &quv_elf32_ntradbigmips_vec,
    &quv_elf32_ntradlittlemips_vec,
    &quv_elf32_tradbigmips_vec,
    &quv_elf32_tradlittlemips_vec,
    &quv_elf64_tradbigmips_vec,
    &quv_elf64_tradlittlemips_vec,
    &quv_elf64_little_generic_vec,
    &quv_elf64_big_generic_vec,
    &quv_elf32_little_generic_vec,
    &quv_elf32_big_generic_vec,
    &srec_vec,
    &symbolsrec_vec,
    &verilog_vec,
    &tekhex_vec,
    &binary_vec,
    &ihex_vec,
};

struct triple_pattern {
  const char *pattern;
  const quv_target *vector;
};

constexpr triple_pattern quv_target_match[] = {
    {"mips*el-*-netbsd*", &quv_elf32_tradlittlemips_vec},
    {"mips*-*-netbsd*", &quv_elf32_tradbigmips_vec},
    {"mips*-*-sysv4*", &quv_elf32_tradbigmips_vec},
    {"mips*el-sde-elf*", &quv_elf32_tradlittlemips_vec},
    {"mips*-sde-elf*", &quv_elf32_tradbigmips_vec},
    {"mips*el-*-kaldru*", &quv_elf32_ntradlittlemips_vec},
    {"mips*-*-kaldru*", &quv_elf32_ntradbigmips_vec},
    {"mips64*-*-openbsd*", &quv_elf64_tradbigmips_vec},
    {"mips64*el-*-linux*", &quv_elf32_ntradlittlemips_vec},
    {"mips64*-*-linux*", &quv_elf32_ntradbigmips_vec},
    {"mips*el-*-linux*", &quv_elf32_tradlittlemips_vec},
    {"mips*-*-linux*", &quv_elf32_tradbigmips_vec},
};

const quv_target *default_vector = selectable_vectors[0];

/// The vector that was last found by its own name: every input of a link names the same one.
std::atomic<const quv_target *> last_found_by_name = nullptr;

const quv_target *find_target(const char *name) {
  const quv_target *last = last_found_by_name.load(std::memory_order_relaxed);
  if (last != nullptr && std::strcmp(name, last->name) == 0) return last;
  for (const quv_target *vector : selectable_vectors) {
    if (std::string_view(name) == vector->name) {
      last_found_by_name.store(vector, std::memory_order_relaxed);
      return vector;
    }
  }
  for (const auto &[pattern, vector] : quv_target_match) {
    if (fnmatch(pattern, name, 0) == 0) return vector;
  }
  quv_set_error(quv_error_invalid_target);
  return nullptr;
}

/// The printable name that is `word`, or ends in a colon and `word`.
const char *find_architecture_named(std::string_view word) {
  for (const char *name : quv_arch_list()) {
    const std::string_view printable = name;
    if (printable == word || printable.substr(printable.find(':') + 1) == word) return name;
  }
  return nullptr;
}

/// Tries what follows the first dash, then ever shorter leading parts of that.
const char *architecture_in_vector_name(std::string_view name) {
  name.remove_prefix(name.find('-') + 1);
  for (;;) {
    if (const char *architecture = find_architecture_named(name)) return architecture;
    const size_t dash = name.rfind('-');
    if (dash == std::string_view::npos) return nullptr;
    name = name.substr(0, dash);
  }
}

}  // namespace

constinit const std::span<const quv_target *const> quv_target_vector = selectable_vectors;

const quv_target *quv_default_vector() { return default_vector; }

const quv_target *quv_find_target(const char *name, quv *file) {
  if (name == nullptr) name = std::getenv("KROTARGET");
  const bool defaulted = name == nullptr || std::string_view(name) == "default";
  const quv_target *vector = defaulted ? default_vector : find_target(name);
  if (file != nullptr) {
    file->target_defaulted = defaulted;
    if (vector != nullptr) file->xvec = vector;
  }
  return vector;
}

bool quv_set_default_target(const char *name) {
  const quv_target *vector = find_target(name);
  if (vector != nullptr) default_vector = vector;
  return vector != nullptr;
}

std::vector<const char *> quv_target_list() {
  std::vector<const char *> names;
  for (const quv_target *vector : selectable_vectors) names.push_back(vector->name);
  return names;
}

std::optional<quv_target_info> quv_get_target_info(const char *name, quv *file) {
  const quv_target *vector = quv_find_target(name, file);
  if (vector == nullptr) return std::nullopt;
  return quv_target_info{.target = vector,
                         .is_bigendian = vector->byteorder == QUV_ENDIAN_BIG,
                         .underscoring = static_cast<unsigned char>(vector->symbol_leading_char),
                         .default_arch = architecture_in_vector_name(vector->name)};
}

const quv_target *_quv_dummy_target(quv *) {
  quv_set_error(quv_error_wrong_format);
  return nullptr;
}

bool _quv_generic_verify_endian_match(quv *input, quv *output) {
  if (quv_big_endian(input) && quv_little_endian(output)) {
    _quv_error_handler(_("%B: compiled for a big endian system and target is little endian"),
                       input);
  } else if (quv_little_endian(input) && quv_big_endian(output)) {
    _quv_error_handler(_("%B: compiled for a little endian system and target is big endian"),
                       input);
  } else {
    return true;
  }
  return quv_fail(quv_error_wrong_format);
}

const char *quv_core_file_failing_command(quv *core) {
  if (core->format != quv_core) return quv_unsupported<const char *>();
  return core->xvec->_core_file_failing_command(core);
}

int quv_core_file_failing_signal(quv *core) {
  if (core->format != quv_core) return quv_unsupported<int>();
  return core->xvec->_core_file_failing_signal(core);
}

bool core_file_matches_executable_p(quv *core, quv *executable) {
  if (core->format != quv_core || executable->format != quv_object) {
    return quv_fail(quv_error_wrong_format);
  }
  return core->xvec->_core_file_matches_executable_p(core, executable);
}

bool generic_core_file_matches_executable_p(quv *core, quv *executable) {
  if (core == nullptr || executable == nullptr) return true;
  const char *command = quv_core_file_failing_command(core);
  return command == nullptr || *executable->filename == '\0' ||
         filename_cmp(lbasename(command), lbasename(executable->filename)) == 0;
}
