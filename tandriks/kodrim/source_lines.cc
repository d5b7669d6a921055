/*
 * Turns a code offset into the function heading, line heading and source text that precede an
 * instruction. Each call looks up the position and compares it with what earlier calls left
 * behind, so the output depends on the order of calls. Source files are cached under their name
 * after relocation, and each remembers the last line asked of it.
 */
#include "tandriks/kodrim/source_lines.h"

#include "pallum/files.h"

namespace {

constexpr unsigned context_lines = 5;

/// The name comes from the object file, and a device or a pipe might never end.
std::optional<std::string> read_regular_file(const std::string &path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return read_whole_file(path);
}

/// A line ends at a newline or a return, or at one of each in either order.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t end; (end = text.find_first_of("\n\r")) != std::string_view::npos;) {
    lines.emplace_back(text.substr(0, end));
    // The opposite character right after an ending belongs to it, but a repeated one starts an
    // empty line: "a\r\n\nb\n" gives "a", "" and "b".
    const char partner = text[end] == '\n' ? '\r' : '\n';
    text.remove_prefix(end + 1);
    consume(text, partner);
  }
  return lines;
}

/// Moves an absolute name under --prefix, less its first --prefix-strip directories.
std::string relocated_name(const dump_settings &settings, std::string_view name) {
  for (int level = 0; level < settings.prefix_strip; ++level) {
    // The search starts at 1 to pass over the leading slash. With a prefix of /new and a count of
    // 2, /home/me/src/a.c becomes /new/src/a.c; a larger count still leaves /a.c.
    const size_t slash = name.find('/', 1);
    if (slash == std::string_view::npos) break;
    name.remove_prefix(slash);
  }
  return concat(*settings.prefix, name);
}

}  // namespace

void source_lines::show_line(quv_section *section, quv_vma offset) {
  const dump_settings &settings = object_.settings;
  const std::optional<quv_source_location> location =
      quv_find_nearest_line(object_.file, section, object_.syms, offset);
  if (!location) return;
  const std::string_view function = location->function != nullptr ? location->function : "";
  const unsigned line = location->line;
  std::string_view name = location->file != nullptr ? location->file : "";
  std::string relocated;
  // `name` is only a view, so `relocated` is declared outside this statement to keep the text
  // alive for the rest of the call.
  if (settings.prefix && is_absolute_path(name)) name = relocated = relocated_name(settings, name);

  if (!function.empty() && function != previous_function_) {
    if (settings.with_line_numbers) object_.out.printf("%s():\n", location->function);
    previous_function_ = function;
  }
  // Without a line number the function heading may still have been printed, but `previous_line_`
  // keeps its value.
  if (line == 0) return;
  if (settings.with_line_numbers && line != previous_line_) {
    object_.out.put(name.empty() ? "???" : name).put(':').decimal(line).put('\n');
  }
  previous_line_ = line;
  if (settings.with_source_code && !name.empty()) show_source(file_named(name), line);
}

source_lines::source_file &source_lines::file_named(std::string_view name) {
  if (const auto known = files_.find(name); known != files_.end()) return known->second;
  std::optional<std::string> text = read_regular_file(std::string(name));
  for (const std::string &directory : object_.settings.include_paths) {
    // The first directory that has a readable file of this base name wins.
    if (!text) text = read_regular_file(concat(directory, "/", lbasename(name)));
  }
  // A file that could not be read gets an entry too, without lines, so that later calls do not
  // search for it again.
  source_file &file = files_[std::string(name)];
  if (text) file.lines = split_lines(*text);
  return file;
}

void source_lines::show_source(source_file &file, unsigned line) {
  if (line == file.last_shown) return;
  const bool from_start = object_.settings.file_start_context && file.last_shown == 0;
  size_t first = from_start || line <= context_lines ? 1 : line - context_lines;
  if (file.last_shown >= first && file.last_shown < line) first = file.last_shown + 1;
  for (size_t number = first; number <= line && number <= file.lines.size(); ++number) {
    object_.out.put(file.lines[number - 1]).put('\n');
  }
  file.last_shown = line;
}
