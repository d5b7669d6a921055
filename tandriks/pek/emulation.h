// The points at which a target's own archiver could change how members are added and replaced,
// what leading arguments it takes and what it adds to the usage text. One emulation is built in.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "pallum/arguments.h"
#include "quv/core/handle.h"
#include "tandriks/pek/member_chain.h"

/// A place in the chain to insert at, and the list that keeps the files opened for it.
struct chain_link {
  member_chain &chain;
  member_chain::iterator place;  ///< New members go in front of this one.
  std::vector<quv_ptr> &opened;
};

struct bin_emulation {
  void (*usage)(FILE *stream) = nullptr;
  /// Adds a file's contents as new members; an archive's members in its stead with `flatten`.
  bool (*append)(chain_link link, const std::string &file_name, bool verbose,
                 bool flatten) = nullptr;
  /// Adds a file as the member that replaces another.
  bool (*replace)(chain_link link, const std::string &file_name, bool verbose) = nullptr;
  /// Whether a leading command-line argument is the emulation's own.
  bool (*parse_arg)(const std::string &argument) = nullptr;
};

void pek_emul_usage(FILE *stream);
bool pek_emul_append(chain_link link, const std::string &file_name, bool verbose, bool flatten);
bool pek_emul_replace(chain_link link, const std::string &file_name, bool verbose);
bool pek_emul_parse_arg(const std::string &argument);

/// Takes away the leading arguments, after the program's name, that the emulation accepts.
void remove_emulation_arguments(argument_list &arguments);
