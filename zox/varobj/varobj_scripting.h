// What variable objects need of the scripting layer, which fills `varobj_scripting` in when it
// starts; until then nothing has a printer.
//
// A printer (a "visualizer") gives an object its text and, when it has a "children" method, its
// children, which are then "dynamic": pulled one at a time from an iterator that the object keeps
// between listings. Every operation enters the scripting environment itself, with the
// architecture and language of the object's root expression, and raises the debugger's error when
// the script fails; so does every destructor, since objects are freed from anywhere.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pallum/bytes.h"
#include "zox/base/defs.h"

/// What a printer's "to_string" gave: text, to print as a string when `string` says so, or else a
/// value to print in place of the object's own.
struct varobj_printer_summary {
  std::optional<byte_vector> text;
  bool string = false;           ///< Through the language's string printer.
  type *char_type = nullptr;     ///< Of the string.
  std::optional<size_t> length;  ///< In characters, when known.
  std::string encoding;          ///< Empty for the default.
  value *replacement = nullptr;
};

/// One child that an iterator yields.
struct varobj_child_item {
  std::string name;
  value *contents;
};

class varobj_child_iterator {
public:
  virtual ~varobj_child_iterator() = default;
  /// The next child, or nothing at the end. An item that is no pair of a name and a value is the
  /// error "Invalid item from the child list".
  virtual std::optional<varobj_child_item> next() = 0;
};

class varobj_printer {
public:
  virtual ~varobj_printer() = default;
  virtual bool has_children() const = 0;
  virtual bool has_to_string() const = 0;
  virtual std::optional<std::string> display_hint() = 0;
  virtual varobj_printer_summary to_string() = 0;
  /// A fresh iteration over the children; the errors "Null value returned for children",
  /// "Returned value is not iterable" and "Could not get children iterator".
  virtual std::unique_ptr<varobj_child_iterator> children() = 0;
};

/// What the front end named as a visualizer: something that makes a printer for a value.
class varobj_constructor {
public:
  virtual ~varobj_constructor() = default;
  /// The script's None, which stands for no printer at all.
  virtual bool is_none() const = 0;
  /// A printer for the value, or null when the constructor gives none. When it fails it prints
  /// the script's error and sets `failed`.
  virtual std::unique_ptr<varobj_printer> make_printer(value *contents, bool &failed) = 0;
};

/// `root` is the expression of the object's root, whose architecture and language govern the
/// conversions; null when the root has none, after the symbols were read again.
struct varobj_scripting_ops {
  /// The printer that the registered recognisers choose for a value, or null; the error "Cannot
  /// instantiate printer for default visualizer" when a recogniser fails.
  std::unique_ptr<varobj_printer> (*zoxpy_get_varobj_pretty_printer)(
      value *contents, const expression *root) = nullptr;
  /// A visualizer text evaluated in the scripts' main namespace; the error "Could not evaluate
  /// visualizer expression: %s" when it does not evaluate.
  std::shared_ptr<varobj_constructor> (*evaluate_visualizer)(std::string_view text,
                                                             const expression *root) = nullptr;
};

extern varobj_scripting_ops varobj_scripting;
