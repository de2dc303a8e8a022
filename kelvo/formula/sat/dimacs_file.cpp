#include "formula/sat/dimacs_file.h"

#include <fcntl.h>
#include <minisat/core/Dimacs.h>
#include <minisat/core/Solver.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "formula/failure.h"
#include "formula/messages.h"
#include "formula/sat/orphan_file.h"

namespace kelvo {
namespace {

constexpr const char* public_name = "cnf.dimacs";

// A file that this run alone has created. It is removed again unless it is published.
class private_file {
 public:
  private_file() {
    const std::string stem = std::string(public_name) + "." + convert_to_string(getpid()) + ".";
    for (int attempt = 0; _descriptor < 0; ++attempt) {
      _name = stem + convert_to_string(attempt);
      _descriptor = open(_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (_descriptor < 0 && errno != EEXIST) throw file_error(public_name);
    }
    orphan_file::watch(_name);
  }
  ~private_file() {
    if (_descriptor >= 0) close(_descriptor);
    if (!_name.empty()) unlink(_name.c_str());
    orphan_file::release();
  }
  private_file(const private_file&) = delete;
  private_file& operator=(const private_file&) = delete;

  void write_and_close(std::string_view text) {
    while (!text.empty()) {
      const ssize_t written = write(_descriptor, text.data(), text.size());
      if (written < 0 && errno != EINTR) throw file_error(public_name);
      if (written > 0) text.remove_prefix(written);
    }
    if (close(std::exchange(_descriptor, -1)) != 0) throw file_error(public_name);
  }

  // Reads the `size` bytes that were written.
  void read_into(Minisat::Solver& solver, size_t size) const {
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> stream(gzopen(_name.c_str(), "rb"), gzclose);
    if (stream != nullptr) Minisat::parse_DIMACS(stream.get(), solver);
    if (stream == nullptr || gztell(stream.get()) != static_cast<z_off_t>(size)) {
      throw run_error(std::string("ERROR! Could not read the input file ") + public_name);
    }
  }

  void publish() {
    // Some file systems write a file out to disk when it is renamed over another one, which takes
    // far longer than solving it.
    unlink(public_name);
    if (std::rename(_name.c_str(), public_name) != 0) throw file_error(public_name);
    orphan_file::release();
    _name.clear();
  }

 private:
  std::string _name;
  int _descriptor = -1;
};

}  // namespace

void exchange_dimacs(std::string_view problem, Minisat::Solver& solver) {
  private_file file;
  file.write_and_close(problem);
  file.read_into(solver, problem.size());
  file.publish();
}

}  // namespace kelvo
