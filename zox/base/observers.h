// Events by which modules learn of one another without naming each other.
//
// Each subject in "observers.def" has three functions:
//
//   observer_attach_new_objfile([](objfile *file) { ... });   // from the module's initialiser
//   observer_notify_new_objfile(file);
//   observer_detach_new_objfile(handle);
//
// Observers run newest first. An error thrown by one reaches the notifier's caller and the older
// ones are not called.

#pragma once

#include <functional>
#include <span>

#include "zox/base/defs.h"

/// Names one attachment.
enum class observer : int {};

#define OBSERVER(subject, parameters, arguments)                                                   \
  observer observer_attach_##subject(std::function<void parameters>);                              \
  void observer_detach_##subject(observer);                                                        \
  void observer_notify_##subject parameters;
#include "zox/base/observers.def"
#undef OBSERVER

/// When nonzero, every notification is traced on the log stream.
extern int observer_debug;
