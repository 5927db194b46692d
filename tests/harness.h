// Runs the built command as a separate process and builds module files.
#ifndef OBJTWEAK_TESTS_HARNESS_H
#define OBJTWEAK_TESTS_HARNESS_H

#include <string>
#include <sys/types.h>
#include <vector>

namespace objtweak_test {

constexpr std::size_t kFieldOffset = 2975;
constexpr std::size_t kFieldLength = 7;
constexpr std::size_t kRenameOffset = 2980;
extern const char kBanner[];

struct Options {
  std::vector<int> closed_fds;     // standard descriptors closed for the child
  std::string stdout_path;         // stdout goes here instead of the pipe
  bool stdout_reader_gone = false; // stdout is a pipe with no reader left
  long file_size_limit = -1;       // RLIMIT_FSIZE in bytes, where not -1
  std::vector<std::string> wrap;   // argv put before the runner, e.g. strace
};

struct Result {
  std::string out;
  std::string err; // what the command, or its runner, wrote to stderr
  int status = -1; // exit status, or 1000 + signal number
  // What the runner said of its own failure, where the run was made again
  // after it; empty where the first run stood.
  std::string retried;
};

struct Child {
  pid_t pid = -1;
  int out_fd = -1;
  int err_fd = -1;
};

// What the suite tests: the kind of build (native, static, windows, dos or
// web), its command, what runs it and the folder of its test helpers. A
// cross build's tests name them in the environment; without it, this build.
const std::string &test_target();
std::string executable();
std::string helper(const std::string &name);
// The runner prefix and the executable, ready to take arguments.
std::vector<std::string> command_line(const std::string &exe = executable());

Child spawn(const std::vector<std::string> &argv, const Options &options = {});
Result finish(Child child);
// The command with ARGS, under OPTIONS' wrap: started, or run to its end.
// A run that the runner's own words (tests/runner_failures.tsv) say it
// failed of itself is made once more, from the files as they were; a second
// such failure, or a failed run that did what its retry did not, fails the
// case.
Child start(const std::vector<std::string> &args, const Options &options = {});
Result run(const std::vector<std::string> &args, const Options &options = {});

// How a run ended, for a failure's report: its status and its stderr, which
// tell a runner that never started the command (wine, DOSBox) from a
// command whose output was lost.
std::string ending_of(const Result &result);

// A module file of the given size, with `field` at the flag offset where it
// fits, as scripts/make-sample makes it.
std::string module_bytes(std::size_t size, const std::string &field);

// Text with each \xNN replaced by that byte, as the case table writes bytes.
std::string unescape(const std::string &text);
std::string pending_module();
std::string done_module();

void write_file(const std::string &path, const std::string &bytes);
std::string read_file(const std::string &path);

// A name of exactly `length` bytes for a file in the current folder.
std::string name_of_length(std::size_t length);

// Each test runs in a fresh temporary folder of its own.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return path_; }

private:
  std::string path_;
  std::string previous_;
};

} // namespace objtweak_test

#endif
