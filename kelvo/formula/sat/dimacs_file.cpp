#include "formula/sat/dimacs_file.h"

#include <fcntl.h>
#include <minisat/core/Dimacs.h>
#include <minisat/core/Solver.h>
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

// The problem text as the DIMACS reader reads a stream: a character at a time, EOF at the end.
class text_stream {
 public:
  explicit text_stream(std::string_view text) : _text(text) {}

  int operator*() const {
    return _next < _text.size() ? static_cast<unsigned char>(_text[_next]) : EOF;
  }
  void operator++() { ++_next; }

 private:
  std::string_view _text;
  size_t _next = 0;
};

// Found by the reader's own lookup, as for its streams.
bool isEof(const text_stream& in) { return *in == EOF; }

// A file that has no name while it is written and read, so that no way of ending the run, not
// even SIGKILL, leaves it behind, and runs that share the directory never see each other's
// problem. It lies in the working directory, to be linked there afterwards.
class unnamed_file {
 public:
  unnamed_file() = default;
  ~unnamed_file() {
    if (_descriptor >= 0) close(_descriptor);
  }
  unnamed_file(const unnamed_file&) = delete;
  unnamed_file& operator=(const unnamed_file&) = delete;

  // False where the working directory has no unnamed files (NFS, FUSE, CIFS), or bars one.
  bool open_in_working_directory() {
    _descriptor = open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    return _descriptor >= 0;
  }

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
  // replaced, not followed. Where the file cannot be linked, the name gets a copy.
  void publish(std::string_view text) const {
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
};

}  // namespace

void exchange_dimacs(std::string_view problem, Minisat::Solver& solver) {
  unnamed_file file;
  if (file.open_in_working_directory()) {
    file.write_all(problem);
    file.read_into(solver, problem.size());
    file.publish(problem);
    return;
  }
  // Without an unnamed file, the problem is read back from the text itself: a private file would
  // need a name of its own, which a run ended on the way could leave behind.
  text_stream in(problem);
  Minisat::parse_DIMACS_main(in, solver);
  write_public_copy(problem);
}

}  // namespace kelvo
