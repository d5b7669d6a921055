// The sound objects that the link fuzzers pair with what they are given, one for each ABI and byte
// order, assembled by this build and embedded in the fuzzer; and one run of the linker.

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class object_abi : uint8_t { o32, n32, n64 };

struct object_kind {
  object_abi abi = object_abi::n32;
  bool little_endian = false;
};

/// The kind of an ELF object by its header; the linker's default for anything else.
object_kind kind_of_object(std::span<const uint8_t> bytes);

/// A scratch copy of the sound object of that kind.
const std::string &good_object(object_kind kind);

/// The linker's emulation for objects of that kind.
const char *emulation_for(object_kind kind);

/// Ends the run as a fault unless each sound object links alone.
void check_good_objects();

/// Links with these arguments, which follow the program's name, in a child. Answers whether the
/// output file was left behind, which the linker removes after a failure.
bool run_linker_isolated(std::vector<std::string> arguments, const std::string &output);
