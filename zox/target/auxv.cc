// The auxiliary vector: the type/value pairs the system hands a program at start, read as one
// object through the target stack and printed by "info auxv".

#include "zox/target/auxv.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "pallum/scope.h"
#include "pallum/text.h"
#include "zox/arch/zoxarch.h"
#include "zox/cli/commands.h"
#include "zox/output/printing.h"
#include "zox/run/inferior.h"
#include "zox/symtab/minsyms.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"

namespace {

enum class auxv_format { dec, hex, str };

struct auxv_type {
  ULONGEST type;
  const char *name;
  const char *description;
  auxv_format format;
};

constexpr ULONGEST AT_NULL = 0;

constexpr std::array auxv_types{
    auxv_type{0, "AT_NULL", "End of vector", auxv_format::hex},
    auxv_type{1, "AT_IGNORE", "Entry should be ignored", auxv_format::hex},
    auxv_type{2, "AT_EXECFD", "File descriptor of program", auxv_format::dec},
    auxv_type{3, "AT_PHDR", "Program headers for program", auxv_format::hex},
    auxv_type{4, "AT_PHENT", "Size of program header entry", auxv_format::dec},
    auxv_type{5, "AT_PHNUM", "Number of program headers", auxv_format::dec},
    auxv_type{6, "AT_PAGESZ", "System page size", auxv_format::dec},
    auxv_type{7, "AT_BASE", "Base address of interpreter", auxv_format::hex},
    auxv_type{8, "AT_FLAGS", "Flags", auxv_format::hex},
    auxv_type{9, "AT_ENTRY", "Entry point of program", auxv_format::hex},
    auxv_type{10, "AT_NOTELF", "Program is not ELF", auxv_format::dec},
    auxv_type{11, "AT_UID", "Real user ID", auxv_format::dec},
    auxv_type{12, "AT_EUID", "Effective user ID", auxv_format::dec},
    auxv_type{13, "AT_GID", "Real group ID", auxv_format::dec},
    auxv_type{14, "AT_EGID", "Effective group ID", auxv_format::dec},
    auxv_type{15, "AT_PLATFORM", "String identifying platform", auxv_format::str},
    auxv_type{16, "AT_HWCAP", "Machine-dependent CPU capability hints", auxv_format::hex},
    auxv_type{17, "AT_CLKTCK", "Frequency of times()", auxv_format::dec},
    auxv_type{18, "AT_FPUCW", "Used FPU control word", auxv_format::dec},
    auxv_type{19, "AT_DCACHEBSIZE", "Data cache block size", auxv_format::dec},
    auxv_type{20, "AT_ICACHEBSIZE", "Instruction cache block size", auxv_format::dec},
    auxv_type{21, "AT_UCACHEBSIZE", "Unified cache block size", auxv_format::dec},
    auxv_type{22, "AT_IGNOREPPC", "Entry should be ignored", auxv_format::dec},
    auxv_type{23, "AT_SECURE", "Boolean, was exec setuid-like?", auxv_format::dec},
    auxv_type{24, "AT_BASE_PLATFORM", "String identifying base platform", auxv_format::str},
    auxv_type{25, "AT_RANDOM", "Address of 16 random bytes", auxv_format::hex},
    auxv_type{31, "AT_EXECFN", "File name of executable", auxv_format::str},
    auxv_type{32, "AT_SYSINFO", "Special system info/entry points", auxv_format::hex},
    auxv_type{33, "AT_SYSINFO_EHDR", "System-supplied DSO's ELF header", auxv_format::hex},
    auxv_type{2000, "AT_SUN_UID", "Effective user ID", auxv_format::dec},
    auxv_type{2001, "AT_SUN_RUID", "Real user ID", auxv_format::dec},
    auxv_type{2002, "AT_SUN_GID", "Effective group ID", auxv_format::dec},
    auxv_type{2003, "AT_SUN_RGID", "Real group ID", auxv_format::dec},
    auxv_type{2004, "AT_SUN_LDELF", "Dynamic linker's ELF header", auxv_format::hex},
    auxv_type{2005, "AT_SUN_LDSHDR", "Dynamic linker's section headers", auxv_format::hex},
    auxv_type{2006, "AT_SUN_LDNAME", "String giving name of dynamic linker", auxv_format::str},
    auxv_type{2007, "AT_SUN_LPAGESZ", "Large pagesize", auxv_format::dec},
    auxv_type{2008, "AT_SUN_PLATFORM", "Platform name string", auxv_format::str},
    auxv_type{2009, "AT_SUN_HWCAP", "Machine-dependent CPU capability hints", auxv_format::hex},
    auxv_type{2010, "AT_SUN_IFLUSH", "Should flush icache?", auxv_format::dec},
    auxv_type{2011, "AT_SUN_CPU", "CPU name string", auxv_format::str},
    auxv_type{2012, "AT_SUN_EMUL_ENTRY", "COFF entry point address", auxv_format::hex},
    auxv_type{2013, "AT_SUN_EMUL_EXECFD", "COFF executable file descriptor", auxv_format::dec},
    auxv_type{2014, "AT_SUN_EXECNAME", "Canonicalized file name given to execve", auxv_format::str},
    auxv_type{2015, "AT_SUN_MMU", "String for name of MMU module", auxv_format::str},
    auxv_type{2016, "AT_SUN_LDDATA", "Dynamic linker's data segment address", auxv_format::hex},
    auxv_type{2017, "AT_SUN_AUXFLAGS", "AF_SUN_ flags passed from the kernel", auxv_format::hex},
};

const auxv_type *find_auxv_type(ULONGEST type) {
  for (const auxv_type &row : auxv_types) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

int pointer_bytes() { return zoxarch_ptr_bit(target_zoxarch) / 8; }

/// Reads through the dynamic loader's pointer to the vector; -1 when there is none.
LONGEST ld_so_xfer_auxv(zox_byte *readbuf, const zox_byte *writebuf, ULONGEST offset,
                        LONGEST length) {
  const int pointer_size = pointer_bytes();
  const int entry_size = 2 * pointer_size;
  minimal_symbol *symbol = lookup_minimal_symbol("_dl_auxv", nullptr, nullptr);
  if (!symbol || symbol->size != static_cast<ULONGEST>(pointer_size)) return -1;
  type *pointer = builtin_type(target_zoxarch)->bt_data_pointer;
  CORE_ADDR vector = read_memory_typed_address(msymbol_address(symbol), pointer);
  if (vector == 0) return -1;
  vector += offset;

  if (writebuf) {
    return target_write_memory(vector, std::span(writebuf, length)) == 0 ? length : -1;
  }
  const byte_order order = zoxarch_byte_order(target_zoxarch);
  if (offset >= static_cast<ULONGEST>(entry_size)) {
    zox_byte previous[8];
    if (target_read_memory(vector - entry_size, std::span(previous, pointer_size)) != 0) return -1;
    if (load_unsigned(std::span(previous, pointer_size), order) == AT_NULL) return 0;
  }
  constexpr LONGEST block_limit = 1024;
  zox_assert(block_limit % entry_size == 0);
  LONGEST done = 0;
  while (done < length) {
    LONGEST block = std::min(length - done, block_limit);
    block -= block % entry_size;
    if (block == 0) break;
    if (target_read_memory(vector + done, std::span(readbuf + done, block)) != 0) {
      if (block == entry_size) break;
      block = entry_size;
      if (target_read_memory(vector + done, std::span(readbuf + done, block)) != 0) break;
    }
    for (LONGEST at = 0; at < block; at += entry_size) {
      done += entry_size;
      if (load_unsigned(std::span(readbuf + done - entry_size, pointer_size), order) == AT_NULL) {
        return done;
      }
    }
  }
  return done;
}

void print_entry(ui_file *stream, CORE_ADDR type, CORE_ADDR value) {
  const auxv_type *known = find_auxv_type(type);
  const char *name = known ? known->name : "???";
  const char *description = known ? _(known->description) : "";
  const auxv_format format = known ? known->format : auxv_format::hex;
  fprintf_filtered(stream, "%-4s %-20s %-30s ", plongest(static_cast<LONGEST>(type)), name,
                   description);
  switch (format) {
  case auxv_format::dec:
    fprintf_filtered(stream, "%s\n", plongest(static_cast<LONGEST>(value)));
    break;
  case auxv_format::hex: fprintf_filtered(stream, "%s\n", paddress(target_zoxarch, value)); break;
  case auxv_format::str: {
    const value_print_options options = get_user_print_options();
    if (options.address_print) fprintf_filtered(stream, "%s ", paddress(target_zoxarch, value));
    val_print_string(builtin_type(target_zoxarch)->bt_char, value, -1, stream, options);
    fprintf_filtered(stream, "\n");
    break;
  }
  }
}

void info_auxv_command(std::string_view, bool) {
  if (!target_has_stack()) error(_("The program has no auxiliary information now."));
  const int entries = fprint_target_auxv(zox_stdout, &current_target);
  if (entries < 0) error(_("No auxiliary vector found, or failed reading it."));
  if (entries == 0) error(_("Auxiliary vector is empty."));
}

}  // namespace

int default_auxv_parse(const zox_byte **readptr, const zox_byte *endptr, CORE_ADDR *type,
                       CORE_ADDR *value) {
  const int pointer_size = pointer_bytes();
  if (endptr == *readptr) return 0;
  if (endptr - *readptr < 2 * pointer_size) return -1;
  const byte_order order = zoxarch_byte_order(target_zoxarch);
  *type = load_unsigned(std::span(*readptr, pointer_size), order);
  *value = load_unsigned(std::span(*readptr + pointer_size, pointer_size), order);
  *readptr += 2 * pointer_size;
  return 1;
}

int target_auxv_parse(target_ops *ops, const zox_byte **readptr, const zox_byte *endptr,
                      CORE_ADDR *type, CORE_ADDR *value) {
  for (target_ops *layer = ops; layer; layer = layer->beneath) {
    if (layer->to_auxv_parse) return layer->to_auxv_parse(layer, readptr, endptr, type, value);
  }
  return default_auxv_parse(readptr, endptr, type, value);
}

/// The first layer beneath the flattened stack, where the walk starts.
static target_ops *walk_start(target_ops *ops) {
  return ops == &current_target ? target_stack : ops;
}

int target_auxv_search(target_ops *ops, CORE_ADDR match, CORE_ADDR *value) {
  std::vector<zox_byte> data;
  const LONGEST read = target_read_alloc(ops, TARGET_OBJECT_AUXV, nullptr, data);
  if (read <= 0) return static_cast<int>(read);
  const zox_byte *cursor = data.data();
  const zox_byte *end = data.data() + read;
  CORE_ADDR type = 0, found = 0;
  for (;;) {
    switch (target_auxv_parse(walk_start(ops), &cursor, end, &type, &found)) {
    case 1:
      if (type == match) {
        *value = found;
        return 1;
      }
      break;
    case 0: return 0;
    default: return -1;
    }
  }
}

int fprint_target_auxv(ui_file *stream, target_ops *ops) {
  std::vector<zox_byte> data;
  const LONGEST read = target_read_alloc(ops, TARGET_OBJECT_AUXV, nullptr, data);
  if (read <= 0) return static_cast<int>(read);
  const zox_byte *cursor = data.data();
  const zox_byte *end = data.data() + read;
  CORE_ADDR type = 0, value = 0;
  int entries = 0;
  while (target_auxv_parse(walk_start(ops), &cursor, end, &type, &value) > 0) {
    print_entry(stream, type, value);
    ++entries;
    if (type == AT_NULL) break;
  }
  return entries;
}

LONGEST memory_xfer_auxv(target_ops *, target_object object, const char *, zox_byte *readbuf,
                         const zox_byte *writebuf, ULONGEST offset, LONGEST length) {
  zox_assert(object == TARGET_OBJECT_AUXV);
  zox_assert(readbuf || writebuf);
  if (current_inferior()->attach_flag) {
    const LONGEST answer = ld_so_xfer_auxv(readbuf, writebuf, offset, length);
    if (answer != -1) return answer;
  }
  const std::string path = string_printf("/proc/%d/auxv", inferior_ptid.pid);
  const int descriptor = open(path.c_str(), writebuf ? O_WRONLY : O_RDONLY);
  if (descriptor < 0) return -1;
  scope_exit close_file([descriptor] { close(descriptor); });
  if (offset != 0 &&
      lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) != static_cast<off_t>(offset)) {
    return -1;
  }
  const ssize_t moved =
      writebuf ? write(descriptor, writebuf, length) : read(descriptor, readbuf, length);
  return moved < 0 ? -1 : moved;
}

void _initialize_auxv() {
  add_info("auxv", info_auxv_command,
           _("Display the inferior's auxiliary vector.\n"
             "This is information provided by the operating system at program startup."));
}
