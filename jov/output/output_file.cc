#include "jov/output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <memory>
#include <thread>

#include "jov/emulation/emulation.h"
#include "jov/inputs/input_files.h"
#include "jov/inputs/search_path.h"
#include "jov/messages.h"
#include "jov/script/commands.h"
#include "pallum/files.h"
#include "pallum/process.h"
#include "pallum/text.h"
#include "quv/archive/archive.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/io.h"

namespace {

const quv_arch_info *output_architecture = &quv_default_arch_struct;
bool delete_output_on_exit = false;

/// The file that had the output's name, or a copy of it. While it is open its contents can
/// still be had.
unique_stream replaced_file;
/// The copy, where one was made; it goes at the end of the run.
std::unique_ptr<unfinished_file> kept_original;
std::optional<struct stat> output_status;
/// What a signal needs to put back the file that an output written in place is emptying and
/// refilling: the kept copy's path and the output's, fixed before `armed` is set, and the
/// file's times. The signal handler that removes unfinished files runs after, and takes the copy.
struct put_back_on_signal {
  const char *copy = nullptr;
  const char *output = nullptr;
  std::array<timespec, 2> times{};
  volatile std::sig_atomic_t armed = 0;
  /// The handlers found for the signals that end a link, called once the file is back.
  std::array<struct sigaction, removing_signals.size()> earlier{};
} on_signal;

/// A map named as a file, made by this link: a link that fails, or is ended by a signal, leaves
/// no part of one behind, as it leaves no output.
std::unique_ptr<unfinished_file> unfinished_map;

std::optional<struct stat> status_if_regular(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? std::optional(status)
                                                                     : std::nullopt;
}

[[noreturn]] void refuse_to_overwrite(std::string_view input) {
  fatal_error(_("%P%F: input file `%s' is the same as an output file\n"), input);
}

bool is_file(const struct stat &status, const struct stat &file) {
  return status.st_dev == file.st_dev && status.st_ino == file.st_ino;
}

bool names_the_file(const char *name, const struct stat &file) {
  struct stat status;
  return stat(name, &status) == 0 && is_file(status, file);
}

/// The first of the names that names the file. With thousands of names their statuses are asked
/// for on threads, each of a stretch of them; the threads take no signals, which stay the main
/// thread's.
const char *first_naming_the_file(const std::vector<const char *> &names, const struct stat &file) {
  constexpr size_t names_a_thread = 2048;
  constexpr size_t most_threads = 4;
  std::vector<char> found(names.size());
  const auto look = [&](size_t begin, size_t end) {
    for (size_t i = begin; i < std::min(end, names.size()); ++i)
      found[i] = names_the_file(names[i], file);
  };
  const size_t threads = std::min(most_threads, names.size() / names_a_thread);
  if (threads < 2) {
    look(0, names.size());
  } else {
    // The first stretch is this thread's, and so are those that no thread could be had for.
    const size_t stretch = (names.size() + threads - 1) / threads;
    std::vector<std::thread> helpers = start_threads_holding_signals(
        threads - 1, [&](size_t index) { look((index + 1) * stretch, (index + 2) * stretch); });
    look(0, stretch);
    look((helpers.size() + 1) * stretch, names.size());
    for (std::thread &helper : helpers) helper.join();
  }
  const auto first = std::ranges::find(found, true);
  return first != found.end() ? names[first - found.begin()] : nullptr;
}

bool is_opened(const lang_input_statement *input) {
  return input->loaded || input->handle != nullptr;
}

bool is_unopened_library(const lang_input_statement *input) {
  return input->real && (input->is_archive || input->search_dirs_flag) && !is_opened(input);
}

enum class inputs_compared { all, unopened };

/// The inputs named as files, and the scripts, in that order: those that may name a file the
/// link writes.
std::vector<const char *> names_to_compare(inputs_compared which) {
  // An input's name is followed by a NUL.
  std::vector<const char *> names;
  for (const lang_input_statement *input : input_file_chain) {
    if (input->real && !input->is_archive &&
        !(which == inputs_compared::unopened && is_opened(input)))
      names.push_back(input->filename.data());
  }
  for (const std::string &script : script_paths) names.push_back(script.c_str());
  return names;
}

/// A file named like an input or a script is refused before anything is made of its name. Its
/// status is taken once, not once for each input.
void refuse_if_named_as_input(const std::string &path) {
  const std::optional<struct stat> file = status_if_regular(path);
  if (!file) return;
  if (const char *input = first_naming_the_file(names_to_compare(inputs_compared::all), *file))
    refuse_to_overwrite(input);
}

/// The comparison of the inputs with the file that an output written beside it replaces: each
/// input is compared as it is opened, from the status its reading takes anyway (see
/// `open_input_file`), and those not opened yet, with the scripts, once, when the link first
/// says something or is about to write the output. A refusal is still the first and only thing
/// the link says.
struct replaced_file_comparison {
  /// The file, until the inputs not opened are compared with it.
  std::optional<struct stat> pending;
  /// The library's own handler, which a report of the library's goes on to once the comparison
  /// is done.
  quv_error_handler_type plain_handler = nullptr;
} comparison;

bool written_beside() {
  return link_info.output_quv != nullptr && quv_written_beside(link_info.output_quv);
}

/// Ends the link for an input that is the file the output was to replace beside it, which
/// keeps its name and its bytes.
[[noreturn]] void refuse_to_replace(std::string_view input) {
  delete_output_on_exit = false;
  refuse_to_overwrite(input);
}

/// The first input not opened yet, or script, that is the file the output replaces.
const char *first_unopened_that_is_replaced() {
  const std::optional<struct stat> file = std::exchange(comparison.pending, std::nullopt);
  return file ? first_naming_the_file(names_to_compare(inputs_compared::unopened), *file) : nullptr;
}

void finish_comparing_inputs() {
  if (const char *input = first_unopened_that_is_replaced()) refuse_to_replace(input);
}

void finish_comparing_inputs_then_report(const char *format, va_list arguments) {
  finish_comparing_inputs();
  comparison.plain_handler(format, arguments);
}

void compare_inputs_as_they_open(const struct stat &replaced) {
  comparison.pending = replaced;
  run_before_next_message(finish_comparing_inputs);
  if (comparison.plain_handler == nullptr)
    comparison.plain_handler = quv_set_error_handler(finish_comparing_inputs_then_report);
}

/// Copies the rest of `from` to `to`, a block at a time, whatever its size.
bool copy_bytes(std::FILE *from, std::FILE *to) {
  std::array<char, 64 << 10> block;
  while (const size_t count = std::fread(block.data(), 1, block.size(), from)) {
    if (std::fwrite(block.data(), 1, count, to) != count) return false;
  }
  return std::ferror(from) == 0;
}

/// Reports what fails. The copy gets the original's permissions.
bool copy_stream(std::FILE *from, const std::string &path, unique_stream to) {
  if (!to) {
    einfo(_("%X%P: unable to open for destination of copy `%s'\n"), path);
    return false;
  }
  if (struct stat status; fstat(fileno(from), &status) == 0)
    fchmod(fileno(to.get()), status.st_mode);
  if (!copy_bytes(from, to.get())) {
    einfo(_("%P: Error writing file `%s'\n"), path);
    return false;
  }
  if (close_stream(std::move(to))) return true;
  einfo(_("%P: Error closing file `%s'\n"), path);
  return false;
}

/// Writes what the replaced file held back at its name, with its times.
void put_back_replaced_file(const std::string &path) {
  std::rewind(replaced_file.get());
  if (struct stat status; copy_stream(replaced_file.get(), path, open_stream(path, "wb")) &&
                          fstat(fileno(replaced_file.get()), &status) == 0) {
    const utimbuf times{status.st_atime, status.st_mtime};
    utime(path.c_str(), &times);
  }
}

/// Writes the kept copy back over the output, making only async-signal-safe calls.
void copy_back_in_handler() {
  const int from = open(on_signal.copy, O_RDONLY);
  const int to = from < 0 ? -1 : open(on_signal.output, O_WRONLY | O_TRUNC);
  if (to >= 0) {
    char block[16 << 10];
    ssize_t count;
    while ((count = read(from, block, sizeof block)) > 0) {
      for (ssize_t done = 0, written; done < count; done += written) {
        if ((written = write(to, block + done, count - done)) <= 0) break;
      }
    }
    futimens(to, on_signal.times.data());
    close(to);
  }
  if (from >= 0) close(from);
}

/// Puts the file back, then hands the signal, held until this returns, to the handler found
/// before, which removes the unfinished files and ends the program by it.
extern "C" void put_back_then_end(int signal_number) {
  if (on_signal.armed) copy_back_in_handler();
  const auto index = std::ranges::find(removing_signals, signal_number) - removing_signals.begin();
  sigaction(signal_number, &on_signal.earlier[index], nullptr);
  std::raise(signal_number);
}

/// From here until the output is finished or removed, a signal that ends the link first puts
/// back what the file held, from the kept copy: written in place, the file has been emptied.
void put_back_if_a_signal_comes(const std::string &path) {
  struct stat status;
  if (!kept_original || stat(kept_original->path().c_str(), &status) != 0) return;
  on_signal.copy = kept_original->path().c_str();
  on_signal.output = path.c_str();
  on_signal.times = {status.st_atim, status.st_mtim};
  struct sigaction action {};
  action.sa_handler = put_back_then_end;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : removing_signals) sigaddset(&action.sa_mask, signal_number);
  const removing_signals_held held;
  on_signal.armed = 1;
  for (size_t i = 0; i < removing_signals.size(); ++i) {
    struct sigaction &earlier = on_signal.earlier[i];
    if (sigaction(removing_signals[i], nullptr, &earlier) == 0 && earlier.sa_handler != SIG_IGN &&
        earlier.sa_handler != put_back_then_end)
      sigaction(removing_signals[i], &action, nullptr);
  }
}

void restore_replaced_file() {
  const std::string &path = script_commands.output_filename;
  remove_output();
  put_back_replaced_file(path);
}

/// How alike two target names are, apart from their byte order.
size_t name_compare(std::string a, std::string b) {
  for (std::string *name : {&a, &b}) {
    *name = lower_case(*name);
    for (const std::string_view word : {"big", "little"}) {
      if (const size_t at = name->find(word); at != name->npos) name->erase(at, word.size());
    }
  }
  return a == b ? 10 * a.size() : std::ranges::mismatch(a, b).in1 - a.begin();
}

const quv_target *closest_target_match(const quv_target &reference, quv_endian wanted) {
  constexpr std::string_view generic[] = {"elf32-big", "elf64-big", "elf32-little", "elf64-little"};
  const quv_target *winner = nullptr;
  for (const quv_target *target : quv_target_vector) {
    if (target->byteorder != wanted || target->flavour != reference.flavour ||
        std::ranges::count(generic, target->name) > 0)
      continue;
    if (winner == nullptr ||
        name_compare(target->name, reference.name) > name_compare(winner->name, reference.name))
      winner = target;
  }
  return winner;
}

std::string with_requested_byte_order(const std::string &name) {
  const quv_target *target =
      quv_search_for_target([&](const quv_target *known) { return known->name == name; });
  const quv_endian wanted =
      command_line.endian == endian_request::big ? QUV_ENDIAN_BIG : QUV_ENDIAN_LITTLE;
  if (command_line.endian == endian_request::unset || target == nullptr ||
      target->byteorder == wanted)
    return name;

  const quv_target *other = target->alternative_target;
  if (other == nullptr || other->byteorder != wanted) other = closest_target_match(*target, wanted);
  if (other != nullptr) return other->name;
  einfo(_("%P: warning: could not find any targets that match endianness requirement\n"));
  return name;
}

/// A copy of what the file at `path` holds, made where the output is written in place over it
/// (where it cannot be removed first, as in a folder nothing can be made in; a symbolic link
/// there is written through), so that an input found later to be that file can still be put
/// back; the file itself where no copy can be made. None where neither can be had.
unique_stream keep_what_is_replaced(const std::string &path) {
  unique_stream original = open_stream(path, "rb");
  struct stat status;
  if (!original || fstat(fileno(original.get()), &status) != 0 || !S_ISREG(status.st_mode))
    return original;
  kept_original = make_unfinished_temp_file();
  if (!kept_original) return original;
  unique_stream copying = open_stream(kept_original->path(), "wb");
  if (!copying || !copy_bytes(original.get(), copying.get()) || !close_stream(std::move(copying))) {
    kept_original.reset();
    return open_stream(path, "rb");
  }
  chmod(kept_original->path().c_str(), status.st_mode);
  const utimbuf times{status.st_atime, status.st_mtime};
  utime(kept_original->path().c_str(), &times);
  unique_stream copy = open_stream(kept_original->path(), "rb");
  return copy ? std::move(copy) : std::move(original);
}

quv *create_output(const std::string &name, const std::string &target) {
  // A symbolic link's file, or one beside which nothing can be made, is written in place: the
  // inputs are compared with it first, and what it held is kept until the output replaces it.
  const std::optional<struct stat> replaced = status_if_regular(name);
  quv *output = replaced ? quv_openw_beside(name, target.c_str()) : nullptr;
  if (output != nullptr) {
    compare_inputs_as_they_open(*replaced);
  } else {
    refuse_if_named_as_input(name);
    if (replaced) replaced_file = keep_what_is_replaced(name);
    // Set before the file is emptied: a signal between the two would leave it empty.
    put_back_if_a_signal_comes(name);
    output = quv_openw(name, target.c_str());
    if (output == nullptr) on_signal.armed = 0;
  }
  if (output == nullptr && quv_get_error() == quv_error_invalid_target)
    fatal_error(_("%P%F: target %s not found\n"), target);
  if (output == nullptr) fatal_error(_("%P%F: cannot open output file %s: %E\n"), name);
  delete_output_on_exit = true;
  output_status = status_if_regular(name);
  return output;
}

}  // namespace

void jovfile_set_output_arch(std::string_view name) {
  output_architecture = quv_scan_arch(name);
  if (output_architecture == nullptr) fatal_error(_("%P%F: cannot represent machine `%s'\n"), name);
}

bool apply_output_arch() {
  return quv_set_arch_mach(link_info.output_quv, output_architecture->arch,
                           output_architecture->mach);
}

std::string lang_get_output_target() {
  if (script_commands.output_target) return *script_commands.output_target;
  std::string target = config.default_target;
  lang_for_each_statement(statement_list, [&](lang_statement &statement) {
    if (const auto *chosen = statement.get_if<lang_target_statement>()) target = chosen->target;
  });
  return target;
}

void open_output() {
  const std::string &name = script_commands.output_filename;
  script_commands.output_target = with_requested_byte_order(lang_get_output_target());
  quv *output = link_info.output_quv = create_output(name, *script_commands.output_target);
  // The files that thin archives name are inputs that no statement names; they are compared
  // with the output as they open, like every input.
  quv_set_thin_file_opener(open_input_file);
  // Each section of the image is filled from many inputs in turn.
  quv_gather_scattered_writes(output);
  if (!quv_set_format(output, quv_object))
    fatal_error(_("%P%F:%s: can not make object file: %E\n"), name);
  if (!apply_output_arch()) fatal_error(_("%P%F:%s: can not set architecture: %E\n"), name);
  link_info.hash = output->xvec->_quv_link_hash_table_create(output);
  if (link_info.hash == nullptr) fatal_error(_("%P%F: can not create hash table: %E\n"));
  quv_set_gp_size(output, config.g_switch_value);
  jov_emulation->set_output_arch();

  if (config.page_aligned_data && !link_info.relocatable) output->flags |= D_PAGED;
  if (config.text_read_only) output->flags |= WP_TEXT;
  if (link_info.traditional_format) output->flags |= QUV_TRADITIONAL_FORMAT;
}

void finish_output_checks() {
  finish_comparing_inputs();
  if (!output_status || !written_beside()) return;
  // Scripts read after the link first said something are compared before the file is replaced.
  std::vector<const char *> scripts;
  for (const std::string &script : script_paths) scripts.push_back(script.c_str());
  if (const char *script = first_naming_the_file(scripts, *output_status))
    refuse_to_replace(script);
}

void close_output() {
  // The map stays exactly when the output takes its name, whenever a signal comes.
  if (unfinished_map) keep_with_next_replacement(*unfinished_map);
  if (!quv_close(std::exchange(link_info.output_quv, nullptr))) {
    fatal_error(_("%F%B: final close failed: %E\n"), script_commands.output_filename);
  }
  delete_output_on_exit = false;
  on_signal.armed = 0;
  if (unfinished_map) unfinished_map->keep();  // beside an output written in place
}

void remove_output() {
  // An input that is the file the output was to replace keeps its name, and so does a file that
  // a library not yet looked for on the search path could turn out to be.
  if (first_unopened_that_is_replaced() != nullptr ||
      (written_beside() && std::ranges::any_of(input_file_chain, is_unopened_library)))
    delete_output_on_exit = false;
  if (!std::exchange(delete_output_on_exit, false)) return;
  if (link_info.output_quv != nullptr) quv_cache_close(link_info.output_quv);
  // An output written in place over a file that cannot be removed puts back what it held.
  if (unlink_if_ordinary(script_commands.output_filename) != 0 && kept_original)
    put_back_replaced_file(script_commands.output_filename);
  on_signal.armed = 0;
}

bool copy_output_with_exe_suffix() {
  const std::string &name = script_commands.output_filename;
  if (lower_case(name).ends_with(".exe") || lower_case(name).ends_with(".dll")) return true;
  const unique_stream output = open_stream(name, "rb");
  if (!output) {
    einfo(_("%X%P: unable to open for source of copy `%s'\n"), name);
    return false;
  }
  // Like the output, a copy made by this link goes when the copying fails or a signal ends it;
  // a device or a pipe is written in place and stays.
  const std::string copy = name + ".exe";
  refuse_if_named_as_input(copy);
  struct stat status;
  const bool ordinary = lstat(copy.c_str(), &status) != 0 || S_ISREG(status.st_mode);
  unique_stream to;
  const auto open = [&](const std::string &path) {
    return (to = open_stream(path, "wb")) != nullptr;
  };
  if (!ordinary) return copy_stream(output.get(), copy, open_stream(copy, "wb"));
  const std::unique_ptr<unfinished_file> unfinished = unfinished_file::make(copy, open);
  if (!copy_stream(output.get(), copy, std::move(to))) return false;
  unfinished->keep();
  return true;
}

bool is_the_output(const struct stat &status) {
  return output_status && is_file(status, *output_status);
}

void refuse_if_replaced(std::string_view path) {
  if (written_beside()) {
    // The output is written beside the file, which keeps its name and its bytes. The inputs
    // opened before this one have been compared already.
    comparison.pending.reset();
    refuse_to_replace(path);
  }
  if (replaced_file) {
    restore_replaced_file();
    refuse_to_overwrite(path);
  }
}

quv *open_input_file(std::string_view path, const char *target) {
  quv_ptr file(quv_openr(path, target));
  const std::optional<struct stat> status =
      file && output_status ? quv_stat(file.get()) : std::nullopt;
  if (!status || !is_the_output(*status)) return file.release();
  refuse_if_replaced(path);
  errno = ENOENT;  // There was no such file until this link made it.
  quv_set_error(quv_error_system_call);
  return nullptr;
}

void open_map_file() {
  if (!config.map_filename) return;
  const std::string &name = *config.map_filename;
  // The map is written in place from the start.
  if (name != "-") refuse_if_named_as_input(name);
  // A device or a pipe is written in place and stays.
  struct stat status;
  const bool ordinary =
      name != "-" && (lstat(name.c_str(), &status) != 0 || S_ISREG(status.st_mode));
  const auto open = [](const std::string &path) {
    config.map_file = path == "-" ? stdout : std::fopen(path.c_str(), "w");
    return config.map_file != nullptr;
  };
  const bool opened =
      ordinary ? (unfinished_map = unfinished_file::make(name, open)) != nullptr : open(name);
  if (!opened) {
    quv_set_error(quv_error_system_call);
    fatal_error(_("%P%F: cannot open map file %s: %E\n"), name);
  }
}

void close_map_file() {
  std::FILE *map = std::exchange(config.map_file, nullptr);
  if (map == nullptr) return;
  const bool written =
      map == stdout ? std::fflush(map) == 0 && !std::ferror(map) : close_stream(unique_stream(map));
  if (!written) einfo(_("%X%P: Error writing file `%s'\n"), *config.map_filename);
}
