// The source path, finding and reading source files, the current source position, listing lines,
// and the commands about sources.

#include "zox/symtab/source.h"

#include <fcntl.h>
#include <regex.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pallum/files.h"
#include "pallum/scope.h"
#include "quv/core/quv.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/base/paths.h"
#include "zox/base/scanning.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/cli/settings.h"
#include "zox/lang/language.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/output/ui_out.h"
#include "zox/run/progspace.h"
#include "zox/symtab/linespec.h"
#include "zox/symtab/objfiles.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"

std::string source_path;

namespace {

struct substitute_path_rule {
  std::string from, to;
};
std::vector<substitute_path_rule> substitute_path_rules;

symtab *current_source_symtab;
int current_source_line;
program_space *current_source_pspace;
int first_line_listed, last_line_listed;
int lines_to_list = 10;
symtab *last_source_visited;
int last_source_error;

/// Counts as a regular file when it is one, or when the reason it cannot be examined is other
/// than its absence (the open then decides).
bool is_regular_file(const std::string &name) {
  struct stat status;
  if (stat(name.c_str(), &status) != 0) return errno != ENOENT;
  return S_ISREG(status.st_mode);
}

std::string full_name_of(const std::string &name) {
  if (name.starts_with('/')) return xfullpath(name);
  std::string joined = current_directory;
  if (!joined.ends_with('/')) joined += '/';
  return xfullpath(joined + name);
}

bool rule_matches(const substitute_path_rule &rule, std::string_view path) {
  if (path.size() < rule.from.size()) return false;
  if (filename_cmp(path.substr(0, rule.from.size()), rule.from) != 0) return false;
  return path.size() == rule.from.size() || path[rule.from.size()] == '/';
}

}  // namespace

int openp(const char *path, int options, std::string_view name_view, int mode,
          std::string *full_name) {
  zox_assert((mode & O_CREAT) == 0);
  std::string name(name_view);
  if (name.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (!path) path = ".";
  int descriptor = -1;
  std::string found;
  if ((options & openp_try_given_first) || name.starts_with('/')) {
    if (is_regular_file(name)) {
      descriptor = open(name.c_str(), mode);
      if (descriptor >= 0) found = name;
    }
    if (descriptor < 0) {
      if (!(options & openp_search_with_dirs)) {
        if (name.find('/') != std::string::npos) {
          if (full_name) full_name->clear();
          return -1;
        }
      } else {
        while (name.starts_with('/')) name.erase(0, 1);
      }
    }
  }
  while (name.starts_with("./")) name.erase(0, 2);
  if (descriptor < 0) {
    std::string_view elements(path);
    for (;;) {
      size_t colon = elements.find(':');
      std::string dir(elements.substr(0, colon));
      if (dir == "$cwd") dir = current_directory;
      while (!dir.empty() && dir.back() == '/') dir.pop_back();
      std::string candidate = dir + "/" + name;
      if (is_regular_file(candidate)) {
        descriptor = open(candidate.c_str(), mode);
        if (descriptor >= 0) {
          found = candidate;
          break;
        }
      }
      if (colon == std::string_view::npos) break;
      elements.remove_prefix(colon + 1);
    }
  }
  if (full_name) {
    if (descriptor < 0)
      full_name->clear();
    else
      *full_name = full_name_of(found);
  }
  return descriptor;
}

bool source_full_path_of(std::string_view name, std::string *full_name) {
  int descriptor = openp(source_path.c_str(), openp_try_given_first | openp_search_with_dirs, name,
                         O_RDONLY, full_name);
  if (descriptor < 0) {
    full_name->clear();
    return false;
  }
  close(descriptor);
  return true;
}

std::optional<std::string> rewrite_source_path(std::string_view path) {
  for (const substitute_path_rule &rule : substitute_path_rules) {
    if (rule_matches(rule, path)) return rule.to + std::string(path.substr(rule.from.size()));
  }
  return std::nullopt;
}

int find_and_open_source(std::string_view file_name, const char *dirname, char **full_name) {
  if (*full_name) {
    if (auto rewritten = rewrite_source_path(*full_name)) {
      free(*full_name);
      *full_name = strdup(rewritten->c_str());
    }
    int descriptor = open(*full_name, O_RDONLY);
    if (descriptor >= 0) return descriptor;
    free(*full_name);
    *full_name = nullptr;
  }
  std::string path = source_path;
  if (dirname) {
    std::string dir = dirname;
    if (auto rewritten = rewrite_source_path(dir)) dir = *rewritten;
    size_t at = 0;
    for (;;) {
      at = path.find("$cdir", at);
      if (at == std::string::npos) break;
      bool starts = at == 0 || path[at - 1] == ':';
      bool ends = at + 5 == path.size() || path[at + 5] == ':';
      if (starts && ends) {
        path.replace(at, 5, dir);
        break;
      }
      at += 5;
    }
  }
  std::string name(file_name);
  if (name.starts_with('/')) {
    if (auto rewritten = rewrite_source_path(name)) name = *rewritten;
  }
  std::string found;
  int descriptor = openp(path.c_str(), openp_search_with_dirs, name, O_RDONLY, &found);
  if (descriptor < 0 && lbasename(name) != name)
    descriptor = openp(path.c_str(), openp_search_with_dirs, lbasename(name), O_RDONLY, &found);
  if (descriptor >= 0) *full_name = strdup(found.c_str());
  return descriptor;
}

int open_source_file(symtab *file) {
  if (!file) return -1;
  return find_and_open_source(file->filename, file->dirname, &file->fullname);
}

const char *symtab_to_fullname(symtab *file) {
  if (!file) return nullptr;
  int descriptor = open_source_file(file);
  if (descriptor < 0) return nullptr;
  close(descriptor);
  return file->fullname;
}

const char *psymtab_to_fullname(partial_symtab *pst) {
  if (!pst) return nullptr;
  int descriptor = find_and_open_source(pst->filename, pst->dirname, &pst->fullname);
  if (descriptor < 0) return nullptr;
  close(descriptor);
  return pst->fullname;
}

void forget_cached_source_info() {
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    for (objfile *file : all_objfiles(pspace)) {
      for (symtab *s = file->symtabs; s; s = s->next) {
        free(s->fullname);
        s->fullname = nullptr;
        delete[] s->line_charpos;
        s->line_charpos = nullptr;
        s->nlines = 0;
      }
      for (partial_symtab *p = file->psymtabs; p; p = p->next) {
        free(p->fullname);
        p->fullname = nullptr;
      }
    }
  }
  last_source_visited = nullptr;
}

void init_source_path() {
  source_path = "$cdir:$cwd";
  forget_cached_source_info();
}

void add_path(std::string_view dirnames, std::string &path, bool parse_separators) {
  std::vector<std::string> names;
  if (parse_separators) {
    for (const std::string &word : zox_buildargv(dirnames)) {
      std::string_view rest = word;
      for (;;) {
        size_t colon = rest.find(':');
        std::string_view piece = rest.substr(0, colon);
        if (!piece.empty()) names.emplace_back(piece);
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
      }
    }
  } else {
    names.emplace_back(dirnames);
  }
  std::vector<std::string> elements;
  for (std::string_view rest = path; !path.empty();) {
    size_t colon = rest.find(':');
    elements.emplace_back(rest.substr(0, colon));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  ptrdiff_t added = 0;  // the elements at the front that this command has added
  for (std::string name : names) {
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    bool checked = true;
    for (;;) {
      if (name == ".") {
        name = current_directory;
        checked = false;
        break;
      }
      if (name == "/.") {
        name = "/";
        checked = false;
        break;
      }
      if (name.ends_with("/.")) {
        name.resize(name.size() - 2);
        continue;
      }
      break;
    }
    if (name.starts_with('~'))
      name = tilde_expanded(name);
    else if (!name.starts_with('/') && !name.starts_with('$') && checked)
      name = current_directory + "/" + name;
    if (!name.starts_with('$') && checked) {
      struct stat status;
      if (stat(name.c_str(), &status) != 0) {
        int saved = errno;
        fprintf_unfiltered(zox_stderr, "Warning: ");
        print_sys_errmsg(name, saved);
      } else if (!S_ISDIR(status.st_mode)) {
        warning(_("%s is not a directory."), name.c_str());
      }
    }
    // An older copy of the name goes; a copy that this command added makes it a duplicate.
    if (std::find(elements.begin(), elements.begin() + added, name) != elements.begin() + added)
      continue;
    std::erase(elements, name);
    elements.insert(elements.begin() + added, name);
    ++added;
  }
  path = join(elements, ":");
}

void mod_path(std::string_view directories, std::string &path) {
  add_path(directories, path, true);
}

void directory_switch(std::string_view directory, bool) { add_path(directory, source_path, false); }

symtab_and_line get_current_source_symtab_and_line() {
  symtab_and_line cursal;
  cursal.pspace = current_source_pspace;
  cursal.symtab = current_source_symtab;
  cursal.line = current_source_line;
  return cursal;
}

symtab_and_line set_current_source_symtab_and_line(const symtab_and_line &sal) {
  symtab_and_line previous = get_current_source_symtab_and_line();
  current_source_pspace = sal.pspace;
  current_source_symtab = sal.symtab;
  current_source_line = sal.line;
  return previous;
}

void clear_current_source_symtab_and_line() {
  current_source_symtab = nullptr;
  current_source_line = 0;
}

int get_first_line_listed() { return first_line_listed; }
int get_lines_to_list() { return lines_to_list; }

static bool is_listed_source(const char *name) {
  size_t length = std::strlen(name);
  return length <= 2 || (!std::string_view(name).ends_with(".h") &&
                         std::string_view(name) != "<<C++-namespaces>>");
}

void select_source_symtab(symtab *file) {
  if (file) {
    current_source_symtab = file;
    current_source_line = 1;
    current_source_pspace = file->objfile->pspace;
    return;
  }
  if (current_source_symtab) return;
  if (lookup_symbol(main_name(), nullptr, VAR_DOMAIN, nullptr)) {
    symtabs_and_lines sals = decode_line_spec(main_name(), true);
    if (!sals.empty()) {
      current_source_pspace = sals[0].pspace;
      current_source_symtab = sals[0].symtab;
      current_source_line = std::max(sals[0].line - (lines_to_list - 1), 1);
      if (current_source_symtab) return;
    }
  }
  current_source_line = 1;
  for (objfile *file : all_objfiles()) {
    for (symtab *s = file->symtabs; s; s = s->next) {
      if (is_listed_source(s->filename)) {
        current_source_pspace = current_program_space;
        current_source_symtab = s;
      }
    }
  }
  if (current_source_symtab) return;
  partial_symtab *last = nullptr;
  for (objfile *file : all_objfiles()) {
    for (partial_symtab *p = file->psymtabs; p; p = p->next)
      if (is_listed_source(p->filename)) last = p;
  }
  if (last) {
    if (last->readin)
      internal_error(__FILE__, __LINE__,
                     _("select_source_symtab: readin pst found and no symtabs."));
    current_source_pspace = current_program_space;
    current_source_symtab = psymtab_to_symtab(last);
  }
  if (!current_source_symtab) error(_("Can't find a default source file"));
}

void set_default_source_symtab_and_line() {
  if (!have_full_symbols() && !have_partial_symbols())
    error(_("No symbol table is loaded.  Use the \"file\" command."));
  if (!current_source_symtab) select_source_symtab(nullptr);
}

void find_source_lines(symtab *file, int descriptor) {
  zox_assert(file);
  struct stat status;
  if (fstat(descriptor, &status) < 0) perror_with_name(file->filename);
  long mtime = 0;
  if (file->objfile && file->objfile->oquv)
    mtime = file->objfile->mtime;
  else if (current_program_space->exec_handle)
    mtime = current_program_space->exec_mtime;
  if (mtime && mtime < status.st_mtime) warning(_("Source file is more recent than executable."));

  std::string contents(status.st_size, '\0');
  long got = myread(descriptor, contents);
  if (got < 0) perror_with_name(file->filename);
  contents.resize(got);
  std::vector<int> offsets;
  offsets.reserve(1000);
  offsets.push_back(0);
  for (size_t i = 0; i < contents.size(); ++i) {
    if (contents[i] == '\n' && i + 1 < contents.size()) offsets.push_back(static_cast<int>(i + 1));
  }
  delete[] file->line_charpos;
  file->line_charpos = new int[offsets.size()];
  std::copy(offsets.begin(), offsets.end(), file->line_charpos);
  file->nlines = static_cast<int>(offsets.size());
}

namespace {

void print_position_only(symtab *file, int line) {
  ui_out_field_int(uiout, "line", line);
  ui_out_text(uiout, "\tin ");
  ui_out_field_string(uiout, "file", file->filename);
  ui_out_text(uiout, "\n");
}

std::string read_whole_file(int descriptor) {
  std::string contents;
  char buffer[8192];
  for (;;) {
    ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got <= 0) break;
    contents.append(buffer, got);
  }
  return contents;
}

}  // namespace

void print_source_lines(symtab *file, int line, int stop_line, bool no_error) {
  current_source_symtab = file;
  current_source_line = line;
  first_line_listed = line;
  if (!ui_out_test_flags(uiout, ui_flag_source_list)) {
    last_source_error = -1;
    print_position_only(file, line);
    return;
  }
  if (file == last_source_visited && last_source_error) {
    print_position_only(file, line);
    return;
  }
  last_source_visited = file;
  int descriptor = open_source_file(file);
  if (descriptor < 0) {
    last_source_error = descriptor;
    if (no_error) {
      print_position_only(file, line);
    } else {
      int saved = errno;
      print_sys_errmsg(string_printf("%d\t%s", line, file->filename), saved);
      ui_out_text(uiout, "\tin ");
      ui_out_field_string(uiout, "file", file->filename);
      ui_out_text(uiout, "\n");
    }
    return;
  }
  scope_exit close_file([descriptor] { close(descriptor); });
  last_source_error = 0;
  if (!file->line_charpos) find_source_lines(file, descriptor);
  if (line < 1 || line > file->nlines)
    error(_("Line number %d out of range; %s has %d lines."), line, file->filename, file->nlines);

  lseek(descriptor, 0, SEEK_SET);
  std::string contents = read_whole_file(descriptor);
  size_t at = file->line_charpos[line - 1];
  std::string text;
  while (at < contents.size() && line < stop_line) {
    last_line_listed = line;
    text = string_printf("%d\t", line++);
    current_source_line = line;
    ui_out_text(uiout, text);
    for (; at < contents.size(); ++at) {
      unsigned char c = contents[at];
      if (c == '\n') {
        ui_out_text(uiout, "\n");
        ++at;
        break;
      }
      if (c == '\r') {
        if (at + 1 < contents.size() && contents[at + 1] == '\n') continue;
        ui_out_text(uiout, "^M");
      } else if (c < ' ' && c != '\t') {
        ui_out_text(uiout, string_printf("^%c", c + 64));
      } else if (c == 0177) {
        ui_out_text(uiout, "^?");
      } else {
        ui_out_text(uiout, std::string_view(reinterpret_cast<const char *>(&contents[at]), 1));
      }
    }
  }
}

bool identify_source_line(symtab *file, int line, bool mid_statement, CORE_ADDR pc) {
  if (!file->line_charpos) {
    int descriptor = open_source_file(file);
    if (descriptor >= 0) {
      find_source_lines(file, descriptor);
      close(descriptor);
    }
  }
  if (!file->fullname || !file->line_charpos || line < 1 || line > file->nlines) return false;
  annotate_source(file->fullname, line, file->line_charpos[line - 1], mid_statement,
                  get_objfile_arch(file->objfile), pc);
  current_source_line = line;
  current_source_symtab = file;
  first_line_listed = last_line_listed = line;
  return true;
}

namespace {

void show_directories(std::string_view, bool) {
  puts_filtered("Source directories searched: ");
  puts_filtered(source_path);
  puts_filtered("\n");
}

void directory_command(std::string_view dirname, bool from_tty) {
  dont_repeat();
  if (dirname.empty()) {
    if (!from_tty || query(_("Reinitialize source path to empty? "))) init_source_path();
  } else {
    mod_path(dirname, source_path);
    forget_cached_source_info();
  }
  if (from_tty) show_directories("", from_tty);
}

void source_info(std::string_view, bool) {
  symtab *s = current_source_symtab;
  if (!s) {
    printf_filtered(_("No current source file.\n"));
    return;
  }
  printf_filtered(_("Current source file is %s\n"), s->filename);
  if (s->dirname) printf_filtered(_("Compilation directory is %s\n"), s->dirname);
  if (s->fullname) printf_filtered(_("Located in %s\n"), s->fullname);
  if (s->nlines) printf_filtered(_("Contains %d line%s.\n"), s->nlines, s->nlines == 1 ? "" : "s");
  printf_filtered(_("Source language is %s.\n"), language_str(s->language));
  printf_filtered(_("Compiled with %s debugging format.\n"), s->debugformat);
  printf_filtered(_("%s preprocessor macro info.\n"),
                  s->macro_table ? "Includes" : "Does not include");
}

void line_info(std::string_view arg, bool) {
  symtabs_and_lines sals;
  if (arg.empty()) {
    symtab_and_line current;
    current.symtab = current_source_symtab;
    current.line = last_line_listed;
    current.pspace = current_program_space;
    sals.push_back(current);
  } else {
    sals = decode_line_spec(arg, false);
    dont_repeat();
  }
  for (const symtab_and_line &sal : sals) {
    CORE_ADDR start_pc, end_pc;
    if (!sal.symtab) {
      printf_filtered(_("No line number information available"));
      if (sal.pc != 0) {
        printf_filtered(" for address ");
        wrap_here("  ");
        print_address(get_current_arch(), sal.pc, zox_stdout);
      } else {
        printf_filtered(".");
      }
      printf_filtered("\n");
    } else if (sal.line > 0 && find_line_pc_range(sal, &start_pc, &end_pc)) {
      zoxarch *arch = get_objfile_arch(sal.symtab->objfile);
      printf_filtered("Line %d of \"%s\"", sal.line, sal.symtab->filename);
      wrap_here("  ");
      if (start_pc == end_pc) {
        printf_filtered(" is at address ");
        print_address(arch, start_pc, zox_stdout);
        wrap_here("  ");
        printf_filtered(" but contains no code.\n");
      } else {
        printf_filtered(" starts at address ");
        print_address(arch, start_pc, zox_stdout);
        wrap_here("  ");
        printf_filtered(" and ends at ");
        print_address(arch, end_pc, zox_stdout);
        printf_filtered(".\n");
      }
      set_next_address(arch, start_pc);
      last_line_listed = sal.line + 1;
      if (annotation_level && sals.size() == 1)
        identify_source_line(sal.symtab, sal.line, false, start_pc);
    } else {
      printf_filtered(_("Line number %d is out of range for \"%s\".\n"), sal.line,
                      sal.symtab->filename);
    }
  }
}

/// Reads lines of the current source file and lists the first that matches.
void search_command(std::string_view regex, bool forward) {
  std::string pattern(regex);
  regex_t compiled;
  if (int code = regcomp(&compiled, pattern.c_str(), REG_NOSUB)) {
    char message[256];
    regerror(code, &compiled, message, sizeof message);
    error("%s", message);
  }
  scope_exit free_regex([&] { regfree(&compiled); });
  if (!current_source_symtab) select_source_symtab(nullptr);
  int descriptor = open_source_file(current_source_symtab);
  if (descriptor < 0) perror_with_name(current_source_symtab->filename);
  scope_exit close_file([descriptor] { close(descriptor); });
  if (!current_source_symtab->line_charpos) find_source_lines(current_source_symtab, descriptor);
  int line = forward ? last_line_listed + 1 : last_line_listed - 1;
  symtab *s = current_source_symtab;
  if (line < 1 || line > s->nlines) error(_("Expression not found"));
  lseek(descriptor, 0, SEEK_SET);
  std::string contents = read_whole_file(descriptor);
  auto line_text = [&](int n) {
    size_t begin = s->line_charpos[n - 1];
    size_t end = n < s->nlines ? static_cast<size_t>(s->line_charpos[n]) : contents.size();
    std::string text = contents.substr(begin, end - begin);
    if (text.ends_with("\r\n")) text.erase(text.size() - 2, 1);
    return text;
  };
  for (; forward ? line <= s->nlines : line >= 1; line += forward ? 1 : -1) {
    if (regexec(&compiled, line_text(line).c_str(), 0, nullptr, 0) == 0) {
      print_source_lines(s, line, line + 1, false);
      set_internalvar_integer(lookup_internalvar("_"), line);
      current_source_line = std::max(line - lines_to_list / 2, 1);
      return;
    }
  }
  printf_filtered(_("Expression not found\n"));
}

std::vector<std::string> substitute_arguments(std::string_view args) { return zox_buildargv(args); }

void set_substitute_path_command(std::string_view args, bool) {
  std::vector<std::string> argv = substitute_arguments(args);
  if (argv.size() < 2) error(_("Incorrect usage, too few arguments in command"));
  if (argv.size() > 2) error(_("Incorrect usage, too many arguments in command"));
  if (argv[0].empty()) error(_("First argument must be at least one character long"));
  for (std::string &a : argv)
    if (a.size() > 1 && a.back() == '/') a.pop_back();
  std::erase_if(substitute_path_rules, [&](const substitute_path_rule &rule) {
    return filename_cmp(rule.from, argv[0]) == 0;
  });
  substitute_path_rules.push_back({argv[0], argv[1]});
  forget_cached_source_info();
}

void unset_substitute_path_command(std::string_view args, bool) {
  std::vector<std::string> argv = substitute_arguments(args);
  if (argv.empty() && !query(_("Delete all source path substitution rules? ")))
    error(_("Canceled"));
  if (argv.size() > 1) error(_("Incorrect usage, too many arguments in command"));
  size_t before = substitute_path_rules.size();
  std::erase_if(substitute_path_rules, [&](const substitute_path_rule &rule) {
    return argv.empty() || filename_cmp(rule.from, argv[0]) == 0;
  });
  if (!argv.empty() && before == substitute_path_rules.size())
    error(_("No substitution rule defined for `%s'"), argv[0].c_str());
  forget_cached_source_info();
}

void show_substitute_path_command(std::string_view args, bool) {
  std::vector<std::string> argv = substitute_arguments(args);
  if (argv.size() > 1) error(_("Too many arguments in command"));
  if (!argv.empty())
    printf_filtered(_("Source path substitution rule matching `%s':\n"), argv[0].c_str());
  else
    printf_filtered(_("List of all source path substitution rules:\n"));
  for (const substitute_path_rule &rule : substitute_path_rules) {
    if (argv.empty() || filename_cmp(rule.from, argv[0]) == 0)
      printf_filtered("  `%s' -> `%s'.\n", rule.from.c_str(), rule.to.c_str());
  }
}

}  // namespace

void _initialize_source() {
  current_source_symtab = nullptr;
  init_source_path();

  cmd_element *c = add_com("directory", class_files, directory_command,
                           _("Add directory DIR to beginning of search path for source files.\n"
                             "Forget cached info on source file locations and line positions.\n"
                             "DIR can also be $cwd for the current working directory, or $cdir "
                             "for the\ndirectory in which the source file was compiled into "
                             "object code.\nWith no argument, reset the search path to "
                             "$cdir:$cwd, the default."));
  set_cmd_completer(c, filename_completer);
  if (dbx_commands) add_com_alias("use", "directory", class_files, alias_kind::listed);
  if (xdb_commands) add_com_alias("D", "directory", class_files, alias_kind::listed);
  add_cmd("directories", class_none, show_directories,
          _("Current search path for finding source files.\n$cwd in the path means the current "
            "working directory.\n$cdir in the path means the compilation directory of the "
            "source file."),
          showlist);
  if (xdb_commands)
    add_com("ld", class_files, show_directories,
            _("Current search path for finding source files."));
  add_info("source", source_info, _("Information about the current source file."));
  add_info("line", line_info,
           _("Core addresses of the code for a source line.\nLine can be specified as\n  "
             "LINENUM, to list around that line in current file,\n  FILE:LINENUM, to list around "
             "that line in that file,\n  FUNCTION, to list around beginning of that function,\n  "
             "FILE:FUNCTION, to distinguish among like-named static functions.\nDefault is to "
             "describe the last source line that was listed.\n\nThis sets the default address "
             "for \"x\" to the line's first instruction\nso that \"x/i\" suffices to start "
             "examining the machine code.\nThe address is also stored as the value of \"$_\"."));
  c = add_com(
      "forward-search", class_files,
      [](std::string_view args, bool) { search_command(args, true); },
      _("Search for regular expression (see regex(3)) from last line listed.\nThe "
        "matching line number is also stored as the value of \"$_\"."));
  add_com_alias("search", "forward-search", class_files, alias_kind::listed);
  if (xdb_commands) add_com_alias("/", "forward-search", class_files, alias_kind::listed);
  add_com(
      "reverse-search", class_files,
      [](std::string_view args, bool) { search_command(args, false); },
      _("Search backward for regular expression (see regex(3)) from last line listed.\nThe "
        "matching line number is also stored as the value of \"$_\"."));
  if (xdb_commands) add_com_alias("?", "reverse-search", class_files, alias_kind::listed);
  add_setshow_integer_cmd(
      "listsize", class_support, lines_to_list, setlist, showlist,
      {.set_doc = _("Set number of source lines zox will list by default."),
       .show_doc = _("Show number of source lines zox will list by default."),
       .shown_as = _("Number of source lines zox will list by default is %s.\n")});
  add_cmd("substitute-path", class_files, set_substitute_path_command,
          _("Usage: set substitute-path FROM TO\nAdd a substitution rule replacing FROM into TO "
            "in source file names.\nIf a substitution rule was previously set for FROM, the old "
            "rule\nis replaced by the new one."),
          setlist);
  add_cmd("substitute-path", class_files, unset_substitute_path_command,
          _("Usage: unset substitute-path [FROM]\nDelete the rule for substituting FROM in "
            "source file names.  If FROM\nis not specified, all substituting rules are "
            "deleted.\nIf the debugger cannot find a rule for FROM, it will display a warning."),
          unsetlist);
  add_cmd("substitute-path", class_files, show_substitute_path_command,
          _("Usage: show substitute-path [FROM]\nPrint the rule for substituting FROM in source "
            "file names. If FROM\nis not specified, print all substitution rules."),
          showlist);
}
