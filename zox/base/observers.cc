#include "zox/base/observers.h"

#include <list>

#include "zox/output/printing.h"

int observer_debug = 0;

namespace {

int attachments_made = 0;

template <typename Signature>
class observer_list {
public:
  observer attach(std::function<Signature> function) {
    observers_.push_front({observer{++attachments_made}, std::move(function)});
    return observers_.front().handle;
  }

  void detach(observer handle) {
    auto removed = observers_.remove_if([&](const entry &e) { return e.handle == handle; });
    if (removed == 0) warning(_("Failed to detach observer"));
  }

  template <typename... Arguments>
  void notify(const Arguments &...arguments) const {
    for (const entry &e : observers_) e.function(arguments...);
  }

private:
  struct entry {
    observer handle;
    std::function<Signature> function;
  };

  /// Newest first; a list, so that an observer may attach another while being notified.
  std::list<entry> observers_;
};

void trace_notification(const char *notifier) {
  if (observer_debug) fprintf_unfiltered(zox_stdlog, "%s() called\n", notifier);
}

}  // namespace

#define OBSERVER(subject, parameters, arguments)                                                   \
  namespace {                                                                                      \
  observer_list<void parameters> subject##_subject;                                                \
  }                                                                                                \
  observer observer_attach_##subject(std::function<void parameters> function) {                    \
    return subject##_subject.attach(std::move(function));                                          \
  }                                                                                                \
  void observer_detach_##subject(observer handle) { subject##_subject.detach(handle); }            \
  void observer_notify_##subject parameters {                                                      \
    trace_notification(__func__);                                                                  \
    subject##_subject.notify arguments;                                                            \
  }
#include "zox/base/observers.def"
#undef OBSERVER
