/*
 * Reports which object file targets the library has and which architectures each can hold.
 * `display_info` drives the larger report: it probes each target with a scratch object, prints the
 * result as a list, collects it, and then lays the collection out as tables that fit the terminal.
 * The short listings simply print the library's own name lists. Architectures are compared by
 * descriptor address, so the probing and the table rows both draw on `known_architectures`.
 */
#include "tandriks/common/targets.h"

#include <algorithm>
#include <cstdlib>

#include "pallum/config.h"
#include "quv/core/quv.h"
#include "tandriks/common/tool.h"

namespace {

constexpr int default_columns = 80;
// Architecture names are right-justified to this width, and one space follows them.
constexpr int architecture_column = 14;

void print_names(FILE *stream, std::span<const char *const> names) {
  for (const char *name : names) std::fprintf(stream, " %s", name);
  std::fputc('\n', stream);
}

const char *endian_string(quv_endian order) {
  if (order == QUV_ENDIAN_BIG) return "big endian";
  return order == QUV_ENDIAN_LITTLE ? "little endian" : "endianness unknown";
}

/// The default machine of every family that has one.
std::vector<const quv_arch_info *> known_architectures() {
  std::vector<const quv_arch_info *> known;
  // Machine 0 asks for the family's default. A family for which the lookup answers null is
  // skipped.
  for (int family = quv_arch_obscure + 1; family < quv_arch_last; ++family) {
    if (const quv_arch_info *info = quv_lookup_arch(static_cast<quv_architecture>(family), 0)) {
      known.push_back(info);
    }
  }
  return known;
}

// What one target accepted. An empty list is a valid result, for a target that cannot make
// objects.
struct target_support {
  const quv_target *target;
  std::vector<const quv_arch_info *> architectures;
};

/// Tries each architecture on an object of the target; nothing, after a message, on failure.
std::optional<target_support> find_support(const quv_target *target) {
  // A handle made by hand, with no file behind it: the target is set directly and the handle made
  // writable so that a format can be set on it.
  const std::unique_ptr<quv> object = _quv_new_quv();
  object->xvec = target;
  quv_make_writable(object.get());
  target_support support{target, {}};
  if (!quv_set_format(object.get(), quv_object)) {
    // This error means that the target does not support writing objects. That is an answer and not
    // a failure, so the target stays in the report with no architectures.
    if (quv_get_error() == quv_error_invalid_operation) return support;
    quv_nonfatal(target->name);
    return std::nullopt;
  }
  for (const quv_arch_info *info : known_architectures()) {
    if (quv_set_arch_mach(object.get(), info->arch, 0)) support.architectures.push_back(info);
  }
  return support;
}

void print_table(std::span<const target_support> group) {
  output_buffer &out = tool_output();
  // Fifteen spaces, the width of the architecture column and its separator, put the first target
  // name above its own column.
  out.put('\n').repeat(' ', architecture_column + 1);
  for (const target_support &support : group) out.put(support.target->name).put(' ');
  out.put('\n');
  for (const quv_arch_info *info : known_architectures()) {
    out.right_justified(info->printable_name, architecture_column).put(' ');
    for (const auto &[target, architectures] : group) {
      if (std::ranges::count(architectures, info) != 0) {
        out.put(target->name).put(' ');
      } else {
        // As many dashes as the name has letters, so that the later columns stay aligned.
        out.repeat('-', std::strlen(target->name)).put(' ');
      }
    }
    out.put('\n');
  }
}

void print_tables(std::span<const target_support> targets) {
  const char *setting = std::getenv("COLUMNS");
  // COLUMNS counts only when it starts with a nonzero number. Unset, empty, "0" or "wide" all give
  // 80.
  const int columns =
      setting != nullptr && std::atoi(setting) != 0 ? std::atoi(setting) : default_columns;
  // One more than the name, for the space printed after it.
  const auto width_of = [&](size_t i) -> int { return std::strlen(targets[i].target->name) + 1; };
  while (!targets.empty()) {
    // Starts at one so that a target too wide for the line still gets a table and the outer loop
    // always advances. With 80 columns and names of 12 letters the width goes 28, 41, 54, 67. A
    // fifth name would make 80, which is not below the limit, so the table holds four.
    size_t count = 1;
    int width = architecture_column + 1 + width_of(0);
    while (count < targets.size() && width + width_of(count) < columns) width += width_of(count++);
    print_table(targets.first(count));
    targets = targets.subspan(count);
  }
}

}  // namespace

void set_default_quv_target() {
  // Without its default target the tool cannot go on, so failure ends the program.
  if (!quv_set_default_target(KALDRUNEX_TARGET_TRIPLE)) {
    fatal(_("can't set QUV default target to `%s': %s"), KALDRUNEX_TARGET_TRIPLE,
          quv_errmsg(quv_get_error()));
  }
}

void list_supported_targets(const char *name, FILE *stream) {
  if (name != nullptr) {
    std::fprintf(stream, _("%s: supported targets:"), name);
  } else {
    std::fputs(_("Supported targets:"), stream);
  }
  print_names(stream, quv_target_list());
}

void list_supported_architectures(const char *name, FILE *stream) {
  if (name != nullptr) {
    std::fprintf(stream, _("%s: supported architectures:"), name);
  } else {
    std::fputs(_("Supported architectures:"), stream);
  }
  print_names(stream, quv_arch_list());
}

int display_info() {
  output_buffer &out = tool_output();
  out.printf(_("QUV header file version %s\n"), quv_version_text);
  std::vector<target_support> targets;
  for (const quv_target *target : quv_target_vector) {
    out.printf("%s\n (header %s, data %s)\n", target->name, endian_string(target->header_byteorder),
               endian_string(target->byteorder));
    const std::optional<target_support> support = find_support(target);
    // The message is already out. The remaining targets are still listed, but the missing entry
    // makes the sizes differ below.
    if (!support) continue;
    for (const quv_arch_info *info : support->architectures)
      out.printf("  %s\n", info->printable_name);
    targets.push_back(*support);
  }
  // One failed target suppresses all the tables and turns the exit status into a failure.
  if (targets.size() != quv_target_vector.size()) return EXIT_FAILURE;
  print_tables(targets);
  return EXIT_SUCCESS;
}
