// What is recorded for the listing while assembling, for the code that prints it.

#pragma once

#include <deque>
#include <optional>
#include <string>

#include "pallum/text.h"

struct frag;

/// A source file, which the printer reads line by line.
struct listing_file_record {
  std::string path;
  std::optional<std::vector<std::string>> lines = {};  ///< read on first use
  unsigned lines_read = 0;
  bool at_end = false;
};

/// What a line's directive asks of the listing.
enum class listing_edict { none, subtitle, title, nolist, list, nolist_next, eject };

struct listing_entry {
  frag *first_frag = nullptr;  ///< its bytes are in the frags from here on that point back to it
  listing_file_record *file = nullptr;
  unsigned line = 0;
  std::optional<std::string> text;  ///< of a line that cannot be read again
  std::string message;
  listing_edict edict = listing_edict::none;
  std::string edict_text;
  listing_file_record *high_level_file = nullptr;
  unsigned high_level_line = 0;
  bool debugging = false;  ///< it is in a section of debugging information
};

struct listing_record {
  std::deque<listing_entry> entries;
  string_map<listing_file_record> files;
  std::string input_name;
  int paper_height = 60;  ///< zero for no pages
  int paper_width = 200;
};

inline listing_record recorded_listing;
