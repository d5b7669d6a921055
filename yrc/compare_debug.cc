// Compiling each input a second time with other options, and comparing the code of the two.

#include "yrc/interpreter.h"

#include "pallum/scope.h"

#include <sys/stat.h>

namespace {

using enum debug_comparison::pass;

// Swaps the active switches with the stored ones and flips the pass along with them, so that the
// two stay matched. A second call undoes the first.
void exchange_compilations(driver &run) {
  std::swap(run.switches, run.compare_debug.other_switches);
  run.compare_debug.current = run.compare_debug.is_second() ? first : second;
}

std::optional<off_t> dump_length(const char *input, const std::string &dump) {
  struct stat status;
  if (stat(dump.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return status.st_size;
  error(_("%s: could not determine length of compare-debug file %s"), input, dump.c_str());
  return std::nullopt;
}

std::optional<std::string> read_dump(const char *input, const std::string &dump) {
  std::optional<std::string> contents = read_whole_file(dump);
  if (!contents) error(_("%s: could not open compare-debug file %s"), input, dump.c_str());
  return contents;
}

/// Lengths are compared before either file is read, so that a dump that cannot be read but
/// differs in length is reported as a difference.
bool dumps_agree(const char *input, const std::string &first_dump, const std::string &second_dump) {
  std::optional<off_t> first_length = dump_length(input, first_dump);
  // The second dump is looked at only if the first gave a length, so one failure brings one
  // message.
  std::optional<off_t> second_length =
      first_length ? dump_length(input, second_dump) : std::nullopt;
  if (!second_length) return false;
  if (first_length != second_length) {
    error(_("%s: -fcompare-debug failure (length)"), input);
    return false;
  }
  std::optional<std::string> one = read_dump(input, first_dump);
  std::optional<std::string> other = one ? read_dump(input, second_dump) : std::nullopt;
  if (!other) return false;
  if (one != other) error(_("%s: -fcompare-debug failure"), input);
  return one == other;
}

}  // namespace

void prepare_debug_comparison(driver &run) {
  // Both compilations start from the same table, so the self spec below changes only the copy that
  // has been exchanged in. Switches added later would reach just one of them.
  run.compare_debug.other_switches = run.switches;
  exchange_compilations(run);
  {
    scoped_restore keep_nothing(run.save_temps, false);
    do_self_spec(run, "%:compare-debug-self-opt()");
  }
  if (!run.compare_debug.second_only) exchange_compilations(run);
}

bool compare_debug_dumps(driver &run) {
  // These are references into the driver, so second_dump shows a name recorded while the spec runs
  // below.
  auto &[first_dump, second_dump] = run.compare_debug.dumps;
  if (!first_dump) return true;

  if (verbose_flag) error(_("Recompiling with -fcompare-debug"));
  exchange_compilations(run);
  const bool recompiled = do_spec(run, run.input_file_compiler->spec);
  // Exchanged back even after a failure, since the next input must start with the switches this
  // one had.
  exchange_compilations(run);
  if (!recompiled) error(_("during -fcompare-debug recompilation"));
  // A failed recompilation may still have named its dump. The two are then compared for the sake
  // of the messages, but the result stays false.
  if (!recompiled && !second_dump) return false;

  driver_assert(second_dump && second_dump != first_dump);
  if (verbose_flag) error(_("Comparing final insns dumps"));
  return dumps_agree(run.input->name.c_str(), *first_dump, *second_dump) && recompiled;
}
