/*
 * Matches an input's ELF header to one of six embedded sound objects, and runs the linker in a
 * child process. The header is reduced to an ABI and a byte order, and that pair selects both the
 * object and the emulation from one table, so the two agree. A link is judged by whether its
 * output file exists, not by a status from the linker.
 */
#include "fuzz/good_objects.h"

#include <unistd.h>

#include <array>

#include "formats/elf.h"
#include "formats/mips_elf.h"
#include "fuzz/isolated_run.h"
#include "jov/link.h"
#include "pallum/byte_reader.h"

// Defined by the build, from the assembler's output.
#define GOOD_OBJECT(name)                                                                          \
  extern const unsigned char good_##name[];                                                        \
  extern const unsigned long good_##name##_size;
GOOD_OBJECT(o32_EB)
GOOD_OBJECT(o32_EL)
GOOD_OBJECT(n32_EB)
GOOD_OBJECT(n32_EL)
GOOD_OBJECT(64_EB)
GOOD_OBJECT(64_EL)
#undef GOOD_OBJECT

namespace {

struct embedded_object {
  const char *file_name;
  const char *emulation;
  const unsigned char *bytes;
  // A reference, because the value is defined elsewhere: binding to it needs no load while the
  // table is initialized.
  const unsigned long &size;
};

/// Indexed by ABI, then by whether it is little-endian.
const embedded_object objects[3][2] = {
    {{"good-o32-eb.o", "elf32btsmip", good_o32_EB, good_o32_EB_size},
     {"good-o32-el.o", "elf32ltsmip", good_o32_EL, good_o32_EL_size}},
    {{"good-n32-eb.o", "elf32btsmipn32", good_n32_EB, good_n32_EB_size},
     {"good-n32-el.o", "elf32ltsmipn32", good_n32_EL, good_n32_EL_size}},
    {{"good-64-eb.o", "elf64btsmip", good_64_EB, good_64_EB_size},
     {"good-64-el.o", "elf64ltsmip", good_64_EL, good_64_EL_size}},
};

// The rows must keep the order of `object_abi`: n32 little-endian is `objects[1][1]`,
// "good-n32-el.o".
const embedded_object &object_of(object_kind kind) {
  return objects[static_cast<int>(kind.abi)][kind.little_endian];
}

}  // namespace

object_kind kind_of_object(std::span<const uint8_t> bytes) {
  constexpr uint8_t magic[] = {ELFMAG0, ELFMAG1, ELFMAG2, ELFMAG3};
  // The size test comes first, since the comparison and the indexing below read the identification
  // bytes.
  if (bytes.size() < EI_NIDENT || !std::equal(std::begin(magic), std::end(magic), bytes.begin()))
    return {};
  const bool little = bytes[EI_DATA] == ELFDATA2LSB;
  // Any class but ELFCLASS32, even a damaged one, counts as n64.
  if (bytes[EI_CLASS] != ELFCLASS32) return {object_abi::n64, little};
  // The flags follow the identification, the type, machine, version, entry and two offsets.
  constexpr size_t flags_offset = 0x24;
  // 16 + 2 + 2 + 4 * 4 = 36 = 0x24. This holds for the 32-bit class only; the 64-bit header has a
  // wider entry and offsets.
  byte_reader header(bytes, little ? byte_order::little : byte_order::big, flags_offset);
  const bool n32 = (header.u32() & EF_MIPS_ABI2) != 0;
  return {n32 ? object_abi::n32 : object_abi::o32, little};
}

const std::string &good_object(object_kind kind) {
  static std::array<std::string, 6> paths;
  // n64 little-endian takes slot 2 * 2 + 1 = 5, the last.
  std::string &path = paths[static_cast<int>(kind.abi) * 2 + kind.little_endian];
  // An empty path means not yet written, so each copy is made once per process.
  if (path.empty()) {
    const embedded_object &object = object_of(kind);
    path = write_scratch_file(object.file_name, std::span(object.bytes, object.size));
  }
  return path;
}

const char *emulation_for(object_kind kind) { return object_of(kind).emulation; }

namespace {

/// The linker finds the emulations' scripts beside the program that it is run as: the fuzzer's
/// folder is a sibling of the build's own programs.
std::string program_path() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  // `readlink` adds no terminator and returns -1 on failure, which leaves the path empty here.
  path.resize(length > 0 ? length : 0);
  return path.empty() ? "jov" : path;
}

}  // namespace

bool run_linker_isolated(std::vector<std::string> arguments, const std::string &output) {
  static const std::string program = program_path();
  // An output left by an earlier link would otherwise pass for this one's.
  unlink(output.c_str());
  arguments.insert(arguments.begin(), program);
  run_isolated([&] {
    std::vector<char *> argv;
    // The pointers lead into `arguments`, which must not change from here on.
    for (std::string &word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    run_linker(static_cast<int>(arguments.size()), argv.data());
  });
  return access(output.c_str(), F_OK) == 0;
}

void check_good_objects() {
  const std::string output = scratch_path("output");
  for (const object_abi abi : {object_abi::o32, object_abi::n32, object_abi::n64}) {
    for (const bool little_endian : {false, true}) {
      const object_kind kind{abi, little_endian};
      if (!run_linker_isolated({"-m", emulation_for(kind), "-o", output, good_object(kind)},
                               output))
        report_fault(std::string("the sound object ") + object_of(kind).file_name +
                     " does not link");
    }
  }
}
