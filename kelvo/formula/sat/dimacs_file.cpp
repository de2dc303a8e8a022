#include "formula/sat/dimacs_file.h"

#include <fcntl.h>
#include <minisat/core/Dimacs.h>
#include <minisat/core/Solver.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <memory>
#include <new>

#include "formula/failure.h"
#include "formula/messages.h"

namespace kelvo {
namespace {

constexpr const char* public_name = "cnf.dimacs";

// While it lives, no signal reaches this thread; those that come meanwhile wait until it goes.
class signals_held {
 public:
  signals_held() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &_earlier);
  }
  ~signals_held() { pthread_sigmask(SIG_SETMASK, &_earlier, nullptr); }
  signals_held(const signals_held&) = delete;
  signals_held& operator=(const signals_held&) = delete;

 private:
  sigset_t _earlier;
};

// The last resort, where the kernel has no files in memory either: a file under a name of this
// run's own, unlinked at once; if that fails too, its error is the one to report. Signals wait
// meanwhile, so that none but SIGKILL can end the run while the name exists; the other threads
// hold them too (see `run_on_deep_stack`).
int open_and_unlink() {
  const std::string stem = std::string(public_name) + "." + convert_to_string(getpid()) + ".";
  for (int attempt = 0;; ++attempt) {
    const std::string name = stem + convert_to_string(attempt);
    const signals_held held;
    const int descriptor = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      unlink(name.c_str());
      return descriptor;
    }
    if (errno != EEXIST) throw file_error(public_name);
  }
}

// Where the working directory has no unnamed files (NFS, FUSE, CIFS), or bars one, the problem goes
// into an anonymous file in memory, which has no name anywhere. A directory that bars the copy as
// well is reported when the copy is made.
int open_in_memory() {
  const int descriptor = memfd_create(public_name, MFD_CLOEXEC);
  if (descriptor >= 0) return descriptor;
  if (errno == ENOSYS) return open_and_unlink();
  if (errno == ENOMEM) throw std::bad_alloc();
  throw file_error(public_name);
}

// False, with `errno` set, unless all of `text` was written.
bool write_to(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) text.remove_prefix(written);
  }
  return true;
}

// Creates the name cnf.dimacs afresh for a file of this run's own: a link of that name is replaced,
// not followed. Another run may create the name between the unlink and the creation; then it is
// this run's turn again, so that each copy is whole in a file of its own.
int create_public_name() {
  for (;;) {
    if (unlink(public_name) != 0 && errno != ENOENT) throw file_error(public_name);
    const int descriptor =
        open(public_name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0) return descriptor;
    if (errno != EEXIST) throw file_error(public_name);
  }
}

// Removes the name, unless another run has given it to its own file meanwhile.
void remove_if_own(const struct stat& own) {
  struct stat named {};
  if (lstat(public_name, &named) == 0 && named.st_dev == own.st_dev && named.st_ino == own.st_ino) {
    unlink(public_name);
  }
}

// Where the file cannot be linked, the name gets a copy of the problem. A copy that cannot be
// written whole, on a full disk say, does not stay.
void write_public_copy(std::string_view text) {
  const int descriptor = create_public_name();
  struct stat own {};
  const bool identified = fstat(descriptor, &own) == 0;
  const bool whole = write_to(descriptor, text);
  int error = errno;
  // File systems over a network may report a failed write only when the file is closed.
  const bool closed = close(descriptor) == 0;
  if (whole && closed) return;
  if (whole) error = errno;
  if (identified) remove_if_own(own);
  errno = error;
  throw file_error(public_name);
}

void check_read(gzFile stream, size_t size) {
  int code = Z_OK;
  gzerror(stream, &code);
  if (code == Z_MEM_ERROR) throw std::bad_alloc();
  if (code == Z_ERRNO) throw file_error(public_name);
  if (gztell(stream) != static_cast<z_off_t>(size)) {
    throw run_error(std::string("ERROR! Could not read the input file ") + public_name);
  }
}

// A file that has no name while it is written and read, so that no way of ending the run, not
// even SIGKILL, leaves it behind, and runs that share the directory never see each other's
// problem. It lies in the working directory, to be linked there afterwards, or where the file
// system has no unnamed files, in memory.
class unnamed_file {
 public:
  unnamed_file() {
    _descriptor = open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    _linkable = _descriptor >= 0;
    if (!_linkable) _descriptor = open_in_memory();
  }
  ~unnamed_file() { close(_descriptor); }
  unnamed_file(const unnamed_file&) = delete;
  unnamed_file& operator=(const unnamed_file&) = delete;

  void write_all(std::string_view text) const {
    if (!write_to(_descriptor, text)) throw file_error(public_name);
  }

  // Reads the `size` bytes that were written.
  void read_into(Minisat::Solver& solver, size_t size) const {
    if (lseek(_descriptor, 0, SEEK_SET) != 0) throw file_error(public_name);
    const int descriptor = fcntl(_descriptor, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) throw file_error(public_name);
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> stream(gzdopen(descriptor, "rb"), gzclose);
    if (stream == nullptr) {
      // The descriptor and the mode are sound, so only memory can be short.
      close(descriptor);
      throw std::bad_alloc();
    }
    Minisat::parse_DIMACS(stream.get(), solver);
    check_read(stream.get(), size);
  }

  // Gives the file the name cnf.dimacs, in place of whatever had it: a link of that name is
  // replaced, not followed.
  void publish(std::string_view text) const {
    if (!_linkable) return write_public_copy(text);
    // Another run may give the name to its own problem in between.
    do {
      if (unlink(public_name) != 0 && errno != ENOENT) throw file_error(public_name);
      if (link_as_public() == 0) return;
    } while (errno == EEXIST);
    if (errno != ENOENT && errno != EPERM) throw file_error(public_name);
    write_public_copy(text);
  }

 private:
  // Through /proc, which any user may do; without /proc, only a privileged one may link by the
  // descriptor itself.
  int link_as_public() const {
    const std::string path = "/proc/self/fd/" + convert_to_string(_descriptor);
    if (linkat(AT_FDCWD, path.c_str(), AT_FDCWD, public_name, AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return -1;
    return linkat(_descriptor, "", AT_FDCWD, public_name, AT_EMPTY_PATH);
  }

  int _descriptor = -1;
  bool _linkable = false;
};

}  // namespace

void exchange_dimacs(std::string_view problem, Minisat::Solver& solver) {
  const unnamed_file file;
  file.write_all(problem);
  file.read_into(solver, problem.size());
  file.publish(problem);
}

}  // namespace kelvo
