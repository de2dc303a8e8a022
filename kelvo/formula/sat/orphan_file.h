// A file of this process that is not finished with. Should the process end before it removes the
// file itself, by a signal that would end it or through the `_exit` of a fault handler, the file
// goes with it. One file at a time.
#pragma once

#include <string>

namespace kelvo {

class orphan_file {
 public:
  // From now on the file `name` is removed if the process ends abnormally.
  static void watch(const std::string& name);
  // The caller has removed the file, or given it a name that is to stay.
  static void release();
  // Removes the watched file now, if there is one. Safe in a signal handler.
  static void remove();
};

}  // namespace kelvo
