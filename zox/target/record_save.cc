// The execution log in a core file: "record save" writes the state before the first logged
// instruction as an ordinary core file plus one section holding the log, and the record_core layer
// reads that section back.
//
// The section holds the magic number and then every entry after `record_first`, packed, with
// big-endian numbers. Its values are those after each instruction, so a reader replays forward
// from the core file's own state.

#include <unistd.h>

#include <cstring>

#include "pallum/byte_reader.h"
#include "pallum/bytes.h"
#include "pallum/scope.h"
#include "pallum/text.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/number_text.h"
#include "zox/frame/frame.h"
#include "zox/frame/stack.h"
#include "zox/output/printing.h"
#include "zox/target/exec.h"
#include "zox/target/gcore.h"
#include "zox/target/record.h"
#include "zox/target/record_save.h"
#include "zox/target/target.h"

namespace {

// Turns the log in memory into section contents and parses contents of that format back into a
// log. cmd_record_save rewinds the program to the start of the log, writes the core file there,
// has write_log replay to the end while section_writer stores each entry, and then walks back to
// where the user was. record_restore_from_core builds a separate list and joins it to record_first
// only after the last entry has been read. The size constants, log_section_size, write_entry and
// the parser describe one format and must change together.
constexpr uint32_t record_file_magic = 0x20091016;
// Type byte, signal and instruction number.
constexpr int end_entry_size = 1 + 4 + 4;
// Type byte and register number. No length is stored, so the reader has to take it from the
// architecture.
constexpr int reg_entry_header = 1 + 4;
// Type byte, length and address, in that order, ahead of the data.
constexpr int mem_entry_header = 1 + 4 + 8;

/// Writes the section piece by piece at a running offset.
class section_writer {
public:
  section_writer(quv *file, quv_section *section) : file_(file), section_(section) {}

  // The order of calls is the layout of the section. The offset moves only after a successful
  // write, and error() does not return, so a failed piece is never followed by another.
  void bytes(const zox_byte *data, std::size_t size) {
    if (!quv_set_section_contents(file_, section_, std::span(data, size), offset_)) {
      error(_("Failed to write %d bytes to core file %s ('%s').\n"), static_cast<int>(size),
            file_->filename, quv_errmsg(quv_get_error()));
    }
    offset_ += size;
  }
  void u8(uint8_t value) { bytes(&value, 1); }
  void u32(uint32_t value) {
    zox_byte data[4];
    store<uint32_t>(data, value, byte_order::big);
    bytes(data, sizeof data);
  }
  void u64(uint64_t value) {
    zox_byte data[8];
    store<uint64_t>(data, value, byte_order::big);
    bytes(data, sizeof data);
  }

private:
  quv *file_;
  quv_section *section_;
  file_ptr offset_ = 0;
};

// Must equal what write_log will emit, because the section gets its size before its contents. An
// 8-byte register, a 4-byte memory change and a `record_end` take 4 + 13 + 17 + 9 = 43 bytes.
quv_size_type log_section_size() {
  quv_size_type size = 4;
  for (record_entry *entry = record_first.next.get(); entry; entry = entry->next.get()) {
    switch (entry->type) {
    case record_end: size += end_entry_size; break;
    case record_reg: size += reg_entry_header + entry->length; break;
    case record_mem: size += mem_entry_header + entry->length; break;
    }
  }
  return size;
}

void write_entry(section_writer &out, record_entry *entry) {
  // The enumerator's value goes into the file as it is, so renumbering the entry types would make
  // existing files unreadable.
  out.u8(static_cast<uint8_t>(entry->type));
  switch (entry->type) {
  case record_reg:
    if (record_debug) {
      fprintf_unfiltered(zox_stdlog, "  Writing register %d (1 plus %lu plus %d bytes)\n",
                         entry->regnum, 4ul, entry->length);
    }
    out.u32(entry->regnum);
    out.bytes(entry->bytes(), entry->length);
    break;
  case record_mem:
    if (record_debug) {
      fprintf_unfiltered(zox_stdlog, "  Writing memory %s (1 plus %lu plus %lu plus %d bytes)\n",
                         paddress(target_zoxarch, entry->address), 8ul, 4ul, entry->length);
    }
    out.u32(static_cast<uint32_t>(entry->length));
    out.u64(entry->address);
    out.bytes(entry->bytes(), entry->length);
    break;
  case record_end:
    if (record_debug) {
      fprintf_unfiltered(zox_stdlog, "  Writing record_end (1 + %lu + %lu bytes)\n", 4ul, 4ul);
    }
    out.u32(static_cast<uint32_t>(entry->signal));
    out.u32(static_cast<uint32_t>(entry->insn_number));
    break;
  }
}

/// Writes the log: walks forward from the start, writing each entry and then applying it, which
/// leaves the program at the end of the log.
void write_log(section_writer &out, regcache *cache, zoxarch *arch) {
  if (record_debug) {
    fprintf_unfiltered(zox_stdlog, "  Writing 4-byte magic cookie RECORD_FILE_MAGIC (0x%s)\n",
                       phex_nz(record_file_magic, 4));
  }
  out.u32(record_file_magic);
  record_entry *entry = record_first.next.get();
  while (entry) {
    // Writing must come before applying. After the rewind in cmd_record_save an entry holds the
    // value from after its instruction; applying it puts that value into the program and leaves
    // the earlier one in the entry.
    write_entry(out, entry);
    record_exec_insn(cache, arch, entry);
    // Kept in step so that cmd_record_save can walk back from the last entry applied. With an
    // empty log it stays at record_first.
    record_list = entry;
    if (!entry->next) break;
    entry = entry->next.get();
  }
}

}  // namespace

void cmd_record_save(std::string_view args, bool) {
  if (!target_stack || !target_stack->to_shortname ||
      std::strcmp(target_stack->to_shortname, "record") != 0) {
    error(_("This command can only be used with target 'record'.\n"
            "Use 'target record' first.\n"));
  }
  const std::string name =
      args.empty() ? string_printf("zox_record.%d", inferior_ptid.pid) : std::string(args);
  if (record_debug) {
    fprintf_unfiltered(zox_stdlog, "Saving execution log to core file '%s'\n", name.c_str());
  }
  quv *output = create_gcore_quv(name);
  bool kept = false;
  // error() leaves the function by unwinding, so this guard is what closes and deletes a
  // half-written file.
  scope_exit delete_on_error([&] {
    if (kept) return;
    quv_close_all_done(output);
    unlink(name.c_str());
  });

  record_entry *const position = record_list;
  regcache *cache = get_current_regcache();
  zoxarch *arch = get_regcache_arch(cache);
  {
    record_operation_disabled disabled;
    // Undoes everything up to the current position, so that the core file written below holds the
    // state before the first logged instruction.
    while (record_list != &record_first) {
      record_exec_insn(cache, arch, record_list);
      record_list = record_list->prev;
    }

    quv_section *section =
        quv_make_section_anyway_with_flags(output, "precord", SEC_HAS_CONTENTS | SEC_READONLY);
    if (!section) {
      error(_("Failed to create 'precord' section for corefile %s: %s"), name.c_str(),
            quv_errmsg(quv_get_error()));
    }
    // Settled before write_gcore_file runs. The contents can only follow later, since write_log
    // produces them while it replays.
    quv_set_section_size(output, section, log_section_size());
    section->vma = 0;
    section->lma = 0;
    section->alignment_power = 0;

    write_gcore_file(output);
    section_writer out(output, section);
    write_log(out, cache, arch);

    // write_log stops at the tail, so the way to the old position is always backward. With 10
    // instructions and the user at number 4, the program goes from 4 to the start, on to 10, and
    // back to 4.
    while (record_list != position) {
      record_exec_insn(cache, arch, record_list);
      record_list = record_list->prev;
    }
  }
  // Set before close_gcore_quv takes over the handle; otherwise the guard would close it again and
  // delete the finished file.
  kept = true;
  close_gcore_quv(output, name);
  printf_filtered(_("Saved core file %s with execution log.\n"), name.c_str());
}

// `cache` serves only to find the architecture. No register or memory is written, because the core
// file already supplies the starting state.
void record_restore_from_core(regcache *cache) {
  if (!core_quv) return;
  zox_assert(record_first.next == nullptr);
  if (record_debug) fprintf_unfiltered(zox_stdlog, "Restoring recording from core file.\n");
  quv_section *section = quv_get_section_by_name(core_quv, "null0");
  if (!section) return;
  if (record_debug) {
    fprintf_unfiltered(zox_stdlog, "Find precord section %s.\n", "succeeded");
    fprintf_unfiltered(zox_stdlog, "%s\n", section->name);
  }
  const char *core_name = core_quv->filename;
  auto read_failure = [&](std::size_t wanted) {
    error(_("Failed to read %d bytes from core file %s ('%s').\n"), static_cast<int>(wanted),
          core_name, quv_errmsg(quv_get_error()));
  };
  // Checked before the vector is made, since the size comes from the file and a damaged one could
  // ask for a huge allocation.
  if (!quv_section_size_is_sane(core_quv, section)) read_failure(section->size);
  std::vector<zox_byte> contents(section->size);
  if (!quv_get_section_contents(core_quv, section, contents, 0)) read_failure(contents.size());
  byte_reader in(contents, byte_order::big);

  const uint32_t magic = in.u32();
  // A short read does not stop the reader, it is only noted, so overran() has to be asked before
  // the value is used.
  if (in.overran()) read_failure(4);
  if (record_debug) {
    fprintf_unfiltered(zox_stdlog, "  Reading 4-byte magic cookie RECORD_FILE_MAGIC (0x%s)\n",
                       phex_nz(magic, 4));
  }
  if (magic != record_file_magic) {
    error(_("Version mis-match or file format error in core file %s."), core_name);
  }

  zoxarch *arch = get_regcache_arch(cache);
  std::unique_ptr<record_entry> head;
  record_entry *tail = nullptr;
  // `next` owns the following entry while `prev` is a plain pointer, so the address is taken
  // before ownership moves. Until parsing ends the list hangs from `head`; an error on the way
  // frees it and leaves record_first untouched.
  auto append = [&](std::unique_ptr<record_entry> entry) {
    record_entry *added = entry.get();
    if (tail) {
      entry->prev = tail;
      tail->next = std::move(entry);
    } else {
      head = std::move(entry);
    }
    tail = added;
  };
  int count = 0;
  ULONGEST highest = 0;
  auto take = [&](std::size_t wanted) {
    byte_span bytes = in.bytes(wanted);
    if (in.overran()) read_failure(wanted);
    return bytes;
  };
  while (!in.at_end()) {
    const uint8_t kind = in.u8();
    auto entry = std::make_unique<record_entry>();
    switch (kind) {
    case record_reg: {
      const uint32_t regnum = in.u32();
      if (in.overran()) read_failure(4);
      // Tested before the number is used for a size or narrowed: 70000 would become 4464 as an
      // unsigned short and name another register.
      if (regnum >= static_cast<uint32_t>(zoxarch_num_regs(arch))) {
        error(_("Bad entry type in core file %s."), core_name);
      }
      entry->type = record_reg;
      entry->regnum = static_cast<unsigned short>(regnum);
      // Sets the length that the copy below uses. If the architecture gave a register another size
      // than at saving time, every later entry would be read from the wrong offset.
      entry->allocate_bytes(register_size(arch, regnum));
      std::memcpy(entry->bytes(), take(entry->length).data(), entry->length);
      if (record_debug) {
        fprintf_unfiltered(zox_stdlog, "  Reading register %d (1 plus %lu plus %d bytes)\n",
                           entry->regnum, 4ul, entry->length);
      }
      break;
    }
    case record_mem: {
      const uint32_t length = in.u32();
      const uint64_t address = in.u64();
      if (in.overran()) read_failure(12);
      // The length comes from the file, so it is held against the bytes that remain before memory
      // is allocated for it.
      if (!in.holds(length)) read_failure(length);
      entry->type = record_mem;
      entry->address = address;
      entry->allocate_bytes(static_cast<int>(length));
      std::memcpy(entry->bytes(), take(length).data(), length);
      if (record_debug) {
        fprintf_unfiltered(zox_stdlog, "  Reading memory %s (1 plus %lu plus %lu plus %d bytes)\n",
                           paddress(arch, address), 8ul, 4ul, entry->length);
      }
      break;
    }
    case record_end: {
      entry->type = record_end;
      ++count;
      entry->signal = static_cast<target_signal>(in.u32());
      entry->insn_number = in.u32();
      if (in.overran()) read_failure(4);
      // The last number read wins without a comparison, which relies on numbers rising along the
      // log.
      highest = entry->insn_number;
      if (record_debug) {
        fprintf_unfiltered(zox_stdlog, "  Reading record_end (1 + %lu + %lu bytes), offset == %s\n",
                           4ul, 4ul, paddress(arch, in.size() - in.remaining()));
      }
      break;
    }
    // The length of an unknown entry is unknown too, so it cannot be skipped.
    default: error(_("Bad entry type in core file %s."), core_name);
    }
    append(std::move(entry));
  }

  if (head) {
    head->prev = &record_first;
    record_first.next = std::move(head);
  }
  record_insn_num = count;
  record_insn_count = highest;
  // The log starts wholly ahead of the program, matching a core file taken before the first
  // instruction.
  record_list = &record_first;
  const unsigned limit = record_effective_max();
  // Zero means no limit. With a limit of 200000 and 250000 restored instructions, the limit
  // becomes 250000, so the restored log fits.
  if (limit != 0 && limit < static_cast<unsigned>(record_insn_num)) {
    record_insn_max_num = record_insn_num;
    warning(_("Auto increase record/replay buffer limit to %d."), record_insn_num);
  }
  printf_filtered(_("Restored records from core file %s.\n"), core_name);
  print_stack_frame(get_selected_frame(nullptr), 1, SRC_AND_LOC);
}
