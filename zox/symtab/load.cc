// "add-symbol-file", discarding symbols, "load" and the download of a program's sections.

#include <sys/time.h>

#include <cstdlib>
#include <memory>

#include "pallum/scope.h"
#include "quv/core/quv.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/hooks.h"
#include "zox/base/number_text.h"
#include "zox/base/paths.h"
#include "zox/base/scanning.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/progspace.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/section_addresses.h"
#include "zox/symtab/symfile.h"
#include "zox/target/exec.h"
#include "zox/target/memory.h"
#include "zox/target/memory_blocks.h"
#include "zox/target/target.h"

namespace {

// Adds symbols for a file already in memory, downloads a program's sections to the target, and
// discards symbols. For a download, generic_load opens the object file, builds one write request
// per loadable section and hands them to the target, which reports back through load_progress. The
// requests hold raw pointers to section buffers and progress records, and those records point to
// one shared set of totals, so all of these must live until the write returns. The totals then
// feed the size and speed report.
void add_symbol_file_command(std::string_view args, bool from_tty) {
  // Keeps an empty input line from adding the same file a second time.
  dont_repeat();
  if (args.empty()) error(_("add-symbol-file takes a file name and an address"));
  unsigned flags = OBJF_USERLOADED;
  std::string filename;
  struct pair {
    std::string name, address;
  };
  // Section names with their address text, in the order given. For "foo.o 0x1000 -s .data 0x2000"
  // this ends up as .text at 0x1000 and .data at 0x2000.
  std::vector<pair> pairs;
  bool expecting_name = false, expecting_address = false;
  std::vector<std::string> words = zox_buildargv(args);
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string &word = words[i];
    if (i == 0) {
      filename = tilde_expanded(word);
    } else if (i == 1) {
      // The second word is taken as the text address whatever it looks like, even with a leading
      // dash.
      pairs.push_back({".text", word});
    } else if (expecting_name) {
      // The address is filled in by the next word. The two expecting tests come before the option
      // tests, so a section name or address that starts with a dash is not mistaken for an option.
      pairs.push_back({word, ""});
      expecting_name = false;
      expecting_address = true;
    } else if (expecting_address) {
      pairs.back().address = word;
      expecting_address = false;
    } else if (word == "-readnow") {
      flags |= OBJF_READNOW;
    } else if (word == "-s") {
      expecting_name = true;
    } else if (word.starts_with('-')) {
      // other options are accepted and ignored
    } else {
      error(_("USAGE: add-symbol-file <filename> <textaddress> [-mapped] [-readnow] [-s "
              "<secname> <addr>]*"));
    }
  }
  if (expecting_address) pairs.pop_back();  // a section named without its address
  // Only the file name was given; the second word would have produced the .text entry.
  if (pairs.empty()) error(_("The address where %s has been loaded is missing"), filename.c_str());

  printf_unfiltered(_("add symbol table from file \"%s\" at\n"), filename.c_str());
  section_addr_info addrs;
  for (const pair &p : pairs) {
    // Addresses are evaluated as expressions, and only after the whole command line has been
    // parsed, so a usage error is raised before any evaluation.
    CORE_ADDR address = parse_and_eval_address(p.address);
    addrs.other.push_back({.addr = address, .name = p.name, .sectindex = 0});
    printf_unfiltered("\t%s_addr = %s\n", p.name.c_str(), paddress(get_current_arch(), address));
  }
  // The question follows the printed file name and addresses, which are what the user confirms.
  // Refusing throws before any symbol is read; commands not typed at a terminal are not asked.
  if (from_tty && !query("%s", "")) error(_("Not confirmed."));
  symbol_file_add(filename, from_tty ? SYMFILE_VERBOSE : 0, &addrs, flags);
  // Cached frames were worked out without the new symbols and have to be computed again.
  reinit_frame_cache();
}

// Picks up a changed executable and its symbols before loading, then passes the argument to the
// target. With no argument the current executable is loaded.
void load_command(std::string_view args, bool from_tty) {
  reopen_exec_file();
  reread_symbols();
  std::string argument(args);
  if (argument.empty()) {
    std::string name = get_exec_file(true);
    for (char c : name) {
      if (c == '\\' || c == '"' || c == '\'' || c == '\t' || c == ' ') argument += '\\';
      argument += c;
    }
  }
  target_load(argument, from_tty);
  // The load has rewritten target memory, so what was cached about mapped overlays may no longer
  // hold.
  overlay_cache_invalid = true;
}

/// Progress totals of one download.
struct load_progress_data {
  // Counts progress reports of written data, not sections; it is the divisor for the average write
  // size.
  ULONGEST write_count = 0;
  ULONGEST data_count = 0;
  ULONGEST total_size = 0;  ///< Of every section of the file, loadable or not.
};

/// The progress of one section: the baton of its request.
struct load_progress_section_data {
  // Borrowed from the caller of the download and shared by its sections; it must outlive the
  // requests.
  load_progress_data *cumulative;
  std::string section_name;
  ULONGEST section_sent = 0;
  ULONGEST section_size;
  CORE_ADDR lma;           ///< Of the next byte to write.
  const zox_byte *buffer;  ///< The next byte to write.
};

/// The requests of one download with the buffers and batons they point to, freed together.
struct load_requests {
  std::vector<memory_write_request> requests;
  // Each buffer is a separate heap block, so growth of this vector moves the owning pointers but
  // not the bytes that the requests point to. The same holds for the batons.
  std::vector<std::unique_ptr<zox_byte[]>> buffers;
  std::vector<std::unique_ptr<load_progress_section_data>> batons;
};

// Callback of the memory writer. A zero-byte report before anything was sent announces the
// section; later reports advance both the section and the shared totals.
void load_progress(ULONGEST bytes, void *untyped_baton) {
  // A request may come without a baton, in which case there is no progress to record.
  if (!untyped_baton) return;
  auto *section = static_cast<load_progress_section_data *>(untyped_baton);
  if (bytes == 0 && section->section_sent == 0) {
    ui_out_message(uiout, 0, "Loading section %s, size %s lma %s\n", section->section_name.c_str(),
                   hex_string(section->section_size), paddress(target_zoxarch, section->lma));
    return;
  }
  section->cumulative->data_count += bytes;
  section->lma += bytes;
  section->buffer += bytes;
  section->section_sent += bytes;
  ++section->cumulative->write_count;
  // Checked once the counts are up to date. The error unwinds through the memory writer and
  // abandons the rest of the download.
  if (quit_flag) error(_("Canceled the download"));
  if (deprecated_show_load_progress)
    deprecated_show_load_progress(section->section_name, section->section_sent,
                                  section->section_size, section->cumulative->data_count,
                                  section->cumulative->total_size);
}

/// One request for each loadable section that has contents, in file order.
void add_section_requests(quv *file, CORE_ADDR load_offset, load_progress_data &totals,
                          load_requests &load) {
  for (quv_section *s : quv_sections(file)) {
    // Sections without the load flag, such as debugging information, and empty ones take no target
    // memory from this download.
    if (!(s->flags & SEC_LOAD) || s->size == 0) continue;
    auto contents = std::make_unique<zox_byte[]>(s->size);
    if (!quv_get_section_contents(file, s, std::span<zox_byte>(contents.get(), s->size), 0))
      error(_("Load failed"));
    // Uses the load address, not the run address, plus the user's offset. An lma of 0x8000 with
    // offset 0x1000 and size 0x100 gives the range 0x9000 up to, but not including, 0x9100.
    const CORE_ADDR begin = s->lma + load_offset;
    auto baton = std::make_unique<load_progress_section_data>(load_progress_section_data{
        .cumulative = &totals,
        .section_name = s->name,
        .section_size = s->size,
        .lma = begin,
        .buffer = contents.get(),
    });
    // The raw pointers must be taken before the two moves below, which leave the local owners
    // null. Moving a unique_ptr does not change the address of what it owns.
    load.requests.push_back(
        {.begin = begin, .end = begin + s->size, .data = contents.get(), .baton = baton.get()});
    load.buffers.push_back(std::move(contents));
    load.batons.push_back(std::move(baton));
  }
}

void print_transfer_performance(ULONGEST data_count, ULONGEST write_count, const timeval &start,
                                const timeval &end) {
  // Milliseconds. The microsecond part may be negative and corrects the seconds: from 1.9 s to 3.1
  // s is 2000 - 800 = 1200.
  long elapsed = (end.tv_sec - start.tv_sec) * 1000 + (end.tv_usec - start.tv_usec) / 1000;
  ui_out_text(uiout, "Transfer rate: ");
  // Nothing can be divided by a zero time, so the amount of data is shown instead of a rate, under
  // a field name of its own.
  if (elapsed == 0) {
    ui_out_field_fmt(uiout, "transferred-bits", "%lu", static_cast<unsigned long>(data_count * 8));
    ui_out_text(uiout, " bits in <1 sec");
  } else {
    // Bytes per second: 300000 bytes in 1200 ms give 250000, shown as 244 KB/sec by the integer
    // division below. Machine-interface output gets bits per second whatever the size.
    ULONGEST rate = data_count * 1000 / elapsed;
    if (ui_out_is_mi_like_p(uiout)) {
      ui_out_field_fmt(uiout, "transfer-rate", "%lu", static_cast<unsigned long>(rate * 8));
      ui_out_text(uiout, " bits/sec");
    } else if (rate < 1024) {
      ui_out_field_fmt(uiout, "transfer-rate", "%lu", static_cast<unsigned long>(rate));
      ui_out_text(uiout, " bytes/sec");
    } else {
      ui_out_field_fmt(uiout, "transfer-rate", "%lu", static_cast<unsigned long>(rate / 1024));
      ui_out_text(uiout, " KB/sec");
    }
  }
  // Without any recorded write there is no average, and the division would be by zero.
  if (write_count > 0) {
    ui_out_text(uiout, ", ");
    ui_out_field_fmt(uiout, "write-rate", "%lu",
                     static_cast<unsigned long>(data_count / write_count));
    ui_out_text(uiout, " bytes/write");
  }
  ui_out_text(uiout, ".\n");
}

}  // namespace

// Takes a file name and an optional offset that is added to the load address of its sections.
// Failures are thrown as errors, and the file is closed on those paths too.
void generic_load(std::string_view args, bool) {
  if (args.empty()) error_no_arg(_("file to load"));
  std::vector<std::string> words = zox_buildargv(args);
  std::string filename = tilde_expanded(words[0]);
  CORE_ADDR load_offset = 0;
  if (words.size() >= 2) {
    char *end;
    // Base 0 lets the prefix choose the number base: 0x for hexadecimal, a leading 0 for octal,
    // otherwise decimal.
    load_offset = std::strtoul(words[1].c_str(), &end, 0);
    if (end == words[1].c_str()) error(_("Invalid download offset:%s."), words[1].c_str());
    if (words.size() >= 3) error(_("Too many parameters."));
  }
  quv *file = quv_openr(filename, krotarget);
  if (!file) perror_with_name(filename);
  // Registered before the format check, because that check and the later steps may throw.
  scope_exit close_file([file] { quv_close(file); });
  if (!quv_check_format(file, quv_object))
    error(_("\"%s\" is not an object file: %s"), filename.c_str(), quv_errmsg(quv_get_error()));

  // Declared before the requests and so destroyed after them, since the batons keep a pointer to
  // it.
  load_progress_data totals;
  for (quv_section *s : quv_sections(file)) totals.total_size += s->size;
  load_requests load;
  // Reads the contents of the sections before the clock starts, so the reported rate covers the
  // target writes and not reading the file.
  add_section_requests(file, load_offset, totals, load);
  timeval start, end;
  gettimeofday(&start, nullptr);
  if (target_write_memory_blocks(load.requests, flash_discard, load_progress) != 0)
    error(_("Load failed"));
  gettimeofday(&end, nullptr);
  CORE_ADDR entry = file->start_address;
  ui_out_text(uiout, "Start address ");
  ui_out_field_fmt(uiout, "address", "%s", paddress(target_zoxarch, entry));
  ui_out_text(uiout, ", load size ");
  ui_out_field_fmt(uiout, "load-size", "%lu", static_cast<unsigned long>(totals.data_count));
  ui_out_text(uiout, "\n");
  // Points the current thread at the program's entry, so that resuming it starts there.
  regcache_write_pc(get_current_regcache(), entry);
  print_transfer_performance(totals.data_count, totals.write_count, start, end);
}

// Asks first only when there are symbols to lose and the command came from the user. A refusal
// throws with everything still in place.
void symbol_file_clear(bool from_tty) {
  if ((have_full_symbols() || have_partial_symbols()) && from_tty &&
      !(symfile_objfile()
            ? query(_("Discard symbol table from `%s'? "), symfile_objfile()->name.c_str())
            : query(_("Discard symbol table? "))))
    error(_("Not confirmed."));
  free_all_objfiles();
  // The main symbol file was among those freed, so a remaining pointer to it would dangle.
  zox_assert(symfile_objfile() == nullptr);
  if (from_tty) printf_unfiltered(_("No symbol file now.\n"));
}

void register_load_commands() {
  cmd_element *c = add_cmd(
      "add-symbol-file", class_files, add_symbol_file_command,
      _("Load symbols from FILE, assuming FILE has been dynamically loaded.\nUsage: "
        "add-symbol-file FILE ADDR [-s <SECT> <SECT_ADDR> -s <SECT> <SECT_ADDR> ...]\nADDR is "
        "the starting address of the file's text.\nThe optional arguments are section-name "
        "section-address pairs and\nshould be specified if the data and bss segments are not "
        "contiguous\nwith the text.  SECT is a section name to be loaded at SECT_ADDR."),
      cmdlist);
  set_cmd_completer(c, filename_completer);
  c = add_cmd("load", class_files, load_command,
              _("Dynamically load FILE into the running program, and record its symbols\nfor "
                "access from ZOX.\nA load OFFSET may also be given."),
              cmdlist);
  set_cmd_completer(c, filename_completer);
}
