// Any source text is assembled into an object or refused with messages, and an object that the
// assembler says it wrote is one that the object library reads back. The first byte chooses the
// ABI, byte order, debugging information and listing; the rest is the source. The assembler's
// state lasts until it exits, so each input is assembled in a child of its own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dorp/assembler.h"
#include "fuzz/isolated_run.h"
#include "quv/core/quv.h"

namespace {

constexpr const char *abis[][2] = {
    {"-32", "-mips2"}, {"-n32", "-mips3"}, {"-64", "-mips64"}, {"-32", "-mips16"}};
constexpr const char *debugging[] = {nullptr, "-g", "--gstabs", "-mdebug"};

std::vector<std::string> command_line(uint8_t choice, const std::string &source,
                                      const std::string &object) {
  std::vector<std::string> words = {"as", abis[choice & 3][0], abis[choice & 3][1],
                                    choice & 4 ? "-EL" : "-EB"};
  if (const char *option = debugging[(choice >> 3) & 3]) words.push_back(option);
  words.push_back(choice & 0x20 ? "-KPIC" : "-non_shared");
  if (choice & 0x40) words.push_back("-alhmsc=" + scratch_path("listing"));
  if (choice & 0x80) words.push_back("-Z");  // an object even after errors
  words.insert(words.end(), {"-o", object, source});
  return words;
}

/// Reads back what the assembler wrote, as any reader of objects would.
bool object_reads_back(const std::string &object) {
  quv_init();
  const quv_ptr file(quv_openr(object.c_str(), nullptr));
  if (!file || !quv_check_format(file.get(), quv_object)) return false;
  const std::optional<quv_symbol_table> symbols = quv_canonicalize_symtab(file.get());
  if (!symbols) return false;
  for (quv_section *section : quv_sections(file.get())) {
    if (!quv_canonicalize_reloc(file.get(), section, *symbols)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const std::string source = write_scratch_file("input.s", std::span(data + 1, size - 1));
  const std::string object = scratch_path("input.o");
  std::vector<std::string> words = command_line(data[0], source, object);
  run_isolated([&] {
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int status = assembler_main(static_cast<int>(argv.size() - 1), argv.data());
    if (status == 0 && !object_reads_back(object)) {
      report_fault(std::string("the assembler succeeded, but its object cannot be read: ") +
                   quv_errmsg(quv_get_error()));
    }
  });
  return 0;
}
