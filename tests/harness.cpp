/*
 * Runs a command as a child process for tests, collects its two output streams and its ending, and
 * supplies sample modules and scratch folders. A call to run goes through start, which builds the
 * argument list, spawn, which forks, and finish, which drains the pipes and reaps the child. When
 * status and standard error match a row of the runner failure table, run restores changed files,
 * tries once more and compares the two attempts. The working directory is shared state: TempDir
 * moves the whole process into a new folder, and run snapshots whatever folder is current, so the
 * TempDir has to exist first.
 */
#include "harness.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace objtweak_test {

const char kBanner[] = "\n\nOBJTWEAK\nVersion 1.00 PTF (920211)\n"
                       "Copyright (c) 2026 The OBJTWEAK developers\n\n";

namespace {

// Reads errno, so it has to be called before anything else can overwrite the value the failing
// call left.
[[noreturn]] void die(const std::string &what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Runs in the forked child and never returns. Failures leave through _exit rather than an
// exception or exit, so the child does not unwind into the test code or flush stdio buffers copied
// from the parent.
[[noreturn]] void exec_child(const std::vector<std::string> &argv,
                             const Options &options, int pipe_write,
                             int err_write) {
  // The copy dup2 makes lacks the close-on-exec flag, so standard error survives execvp while the
  // pipe ends spawn opened do not.
  dup2(err_write, STDERR_FILENO);
  close(err_write);
  // The signals a failed write raises, as a shell gives them, whatever the
  // test runner that started this process had.
  signal(SIGPIPE, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
  // A negative limit means none is set; 0 is a real limit that lets no file grow. Soft and hard
  // limits are both set, so an unprivileged command cannot raise it again.
  if (options.file_size_limit >= 0) {
    const rlim_t limit = static_cast<rlim_t>(options.file_size_limit);
    const rlimit fsize = {limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &fsize) != 0)
      _exit(127);
  }
  if (options.stdout_reader_gone) {
    int gone[2];
    if (pipe(gone) != 0)
      _exit(127);
    // With the read end closed, no reader is left, so a write to standard output raises SIGPIPE,
    // which was put back to its default above.
    close(gone[0]);
    dup2(gone[1], STDOUT_FILENO);
    close(gone[1]);
  } else if (options.stdout_path.empty()) {
    dup2(pipe_write, STDOUT_FILENO);
  } else {
    // Opened without O_CREAT or O_TRUNC, so the path must already exist and is not emptied first.
    const int fd = open(options.stdout_path.c_str(), O_WRONLY);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  close(pipe_write);
  // Closed last, after the redirections, so a test can take away standard output or error itself.
  // Closed earlier, a number could be handed out again by pipe or open.
  for (const int fd : options.closed_fds)
    close(fd);
  std::vector<char *> args;
  // The pointers borrow from argv, which stays alive until the exec, and execvp needs the null
  // entry that ends the list.
  args.reserve(argv.size() + 1);
  for (const std::string &arg : argv)
    args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

} // namespace

namespace {

// Only an unset variable falls back; one set to an empty string is returned as empty.
std::string from_environment(const char *name, const char *otherwise) {
  const char *value = std::getenv(name);
  return value != nullptr ? value : otherwise;
}

} // namespace

// Read from the environment once, on the first call; later changes to the variable have no effect.
const std::string &test_target() {
  static const std::string target =
      from_environment("OBJTWEAK_SUITE_TARGET", OBJTWEAK_TEST_TARGET);
  return target;
}

std::string executable() {
  return from_environment("OBJTWEAK_SUITE_EXECUTABLE", OBJTWEAK_EXECUTABLE);
}

std::string helper(const std::string &name) {
  return from_environment("OBJTWEAK_SUITE_HELPERS", OBJTWEAK_HELPERS) + "/" +
         name;
}

// A runner variable that is set but blank gives no runner words, so the executable is run
// directly. Splitting is on whitespace alone: quotes do not group words.
std::vector<std::string> command_line(const std::string &exe) {
  std::vector<std::string> argv;
  if (const char *words = std::getenv("OBJTWEAK_SUITE_RUNNER")) {
    // One word after another, each ended by a blank or the end.
    std::istringstream in(words);
    for (std::string word; in >> word;)
      argv.push_back(word);
  } else {
    argv = {OBJTWEAK_RUNNER_WORDS};
  }
  argv.push_back(exe);
  return argv;
}

Child spawn(const std::vector<std::string> &argv, const Options &options) {
  int out[2];
  int err[2];
  // Close-on-exec keeps these descriptors out of this command and of others started later. A stray
  // copy of a write end would hold back the end of file that finish waits for.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    die("pipe");
  const pid_t pid = fork();
  if (pid < 0)
    die("fork");
  if (pid == 0)
    exec_child(argv, options, out[1], err[1]);
  // The parent must drop its write ends, or reads in finish would never see end of file. The read
  // ends pass to the caller in Child, and finish closes them.
  close(out[1]);
  close(err[1]);
  return {pid, out[0], err[0]};
}

Result finish(Child child) {
  Result result;
  // Both at once: a child that fills one pipe must not wait on the other.
  pollfd fds[] = {{child.out_fd, POLLIN, 0}, {child.err_fd, POLLIN, 0}};
  std::string *into[] = {&result.out, &result.err};
  char buffer[4096];
  for (int open_pipes = 2; open_pipes > 0;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      die("poll");
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up also sets revents, so the read that returns 0 is reached even when no data is
      // left.
      if (fds[i].fd < 0 || fds[i].revents == 0)
        continue;
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR)
        continue;
      if (got > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      // End of file, or a read error other than EINTR, retires this pipe. poll skips a negative
      // descriptor, so the other pipe can go on alone.
      close(fds[i].fd);
      fds[i].fd = -1;
      --open_pipes;
    }
  }
  int status = 0;
  while (waitpid(child.pid, &status, 0) < 0) {
    if (errno != EINTR)
      die("waitpid");
  }
  // Exit codes stop at 255, so adding 1000 keeps signals apart: a child killed by signal 9 gives
  // 1009. ends_as relies on this for its signal word.
  result.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  return result;
}

// The order is wrap words, runner words, executable, then args, so a wrapper runs the runner,
// which runs the command.
Child start(const std::vector<std::string> &args, const Options &options) {
  std::vector<std::string> argv = options.wrap;
  const std::vector<std::string> command = command_line();
  argv.insert(argv.end(), command.begin(), command.end());
  argv.insert(argv.end(), args.begin(), args.end());
  return spawn(argv, options);
}

namespace {

// A row of tests/runner_failures.tsv: a runner, how its run ends, and the
// words that what it printed holds.
struct RunnerFailure {
  std::string runner;
  std::string ends;
  std::string words;
};

const std::vector<RunnerFailure> &runner_failures() {
  // The table is parsed once and shared. If parsing throws, the static stays uninitialised and the
  // next call tries again.
  static const std::vector<RunnerFailure> rows = [] {
    std::ifstream table(OBJTWEAK_RUNNER_FAILURES);
    if (!table)
      throw std::runtime_error("cannot read " OBJTWEAK_RUNNER_FAILURES);
    std::vector<RunnerFailure> read;
    std::string line;
    while (std::getline(table, line)) {
      if (line.empty() || line[0] == '#')
        continue;
      std::istringstream row(line);
      RunnerFailure failure;
      // The third column takes the rest of the line, tabs included. It may not be empty, because
      // an empty string is found in any output and the row would then match on its ending alone.
      if (!std::getline(row, failure.runner, '\t') ||
          !std::getline(row, failure.ends, '\t') ||
          !std::getline(row, failure.words) || failure.words.empty())
        throw std::runtime_error(
            "a row of " OBJTWEAK_RUNNER_FAILURES " lacks a column: " + line);
      read.push_back(failure);
    }
    return read;
  }();
  return rows;
}

// The list is split at commas with no trimming. For "1,signal", status 1 matches the number and
// 1009 matches the word, while 2 matches neither.
bool ends_as(const std::string &ends, int status) {
  std::istringstream list(ends);
  std::string one;
  while (std::getline(list, one, ',')) {
    if (one == "any" || (one == "signal" && status >= 1000) ||
        one == std::to_string(status))
      return true;
  }
  return false;
}

// The runner and the line of its standard error that say it failed of
// itself; empty where it did not say so.
std::string runner_failure(const Result &result) {
  // The first row whose words and ending both fit wins, so the order of the table matters.
  for (const RunnerFailure &failure : runner_failures()) {
    const std::size_t at = result.err.find(failure.words);
    if (at == std::string::npos || !ends_as(failure.ends, result.status))
      continue;
    // Cuts out the whole line around the match. In "abc\nfoo bar\n" with the words "foo", the
    // match is at 4, the newline before it at 3 and the one after at 11, giving "foo bar".
    const std::size_t before = result.err.rfind('\n', at);
    const std::size_t from = before == std::string::npos ? 0 : before + 1;
    const std::size_t to = result.err.find('\n', at);
    return failure.runner + ": " +
           result.err.substr(from, to == std::string::npos ? to : to - from);
  }
  return "";
}

// A regular file as a run found it: its bytes where they are few enough to
// keep, and what stat says of it.
struct Kept {
  bool whole = false;
  std::string bytes;
  off_t size = 0;
  timespec modified{};
};
using Files = std::map<std::string, Kept>;
// Files up to and including 1048576 bytes have their contents kept; larger ones are known by size
// and time only.
constexpr off_t kKeptWhole = 1 << 20;

void keep(Files &files, const std::filesystem::path &path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return;
  std::error_code error;
  // The resolved path is the key, so a file met in the folder walk and named again by an argument
  // in another spelling gets one entry.
  const std::string key =
      std::filesystem::weakly_canonical(path, error).string();
  if (error || files.count(key) != 0)
    return;
  Kept kept;
  kept.size = st.st_size;
  kept.modified = st.st_mtim;
  std::ifstream in(path, std::ios::binary);
  if (st.st_size <= kKeptWhole && in) {
    kept.bytes.assign(std::istreambuf_iterator<char>(in),
                      std::istreambuf_iterator<char>());
    // Marked whole only if as many bytes were read as stat reported; restore will not write back
    // anything less.
    kept.whole = static_cast<off_t>(kept.bytes.size()) == st.st_size;
  }
  files.emplace(key, kept);
}

// The files a run may change: every regular file in the case's folder, and
// each that an argument names elsewhere. A directory, a device or a pipe
// keeps nothing that a run of the command changes.
Files files_now(const std::vector<std::string> &args) {
  Files files;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator entry(
           ".", std::filesystem::directory_options::skip_permission_denied,
           error),
       end;
       !error && entry != end; entry.increment(error))
    keep(files, entry->path());
  for (const std::string &arg : args)
    keep(files, arg);
  return files;
}

// The time is compared as well as the bytes, since for a file too large to keep, size and time are
// all that can show a change.
bool same(const Kept &a, const Kept &b) {
  return a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
         a.modified.tv_nsec == b.modified.tv_nsec && a.whole == b.whole &&
         a.bytes == b.bytes;
}

// Puts back each file as BEFORE holds it, where a failed run left it
// otherwise; what could not be, if anything.
std::string restore(const Files &before, const Files &after) {
  for (const auto &[path, kept] : before) {
    const auto now = after.find(path);
    if (now != after.end() && same(kept, now->second))
      continue;
    if (now == after.end() || !kept.whole)
      return path + " changed, and its bytes were not kept";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Only whole files get this far, so size equals the number of bytes held.
    out.write(kept.bytes.data(), static_cast<std::streamsize>(kept.size));
    if (!out.flush())
      return path + " could not be written back";
  }
  return "";
}

// Where a failed run did what its retry did not: its output is not the
// start of the retry's, or it left a file as the retry did not.
std::string more_than_retry(const Result &failed, const Files &before,
                            const Files &failed_after, const Result &retry,
                            const Files &retry_after) {
  // If the failed run printed "AB", a retry printing "ABCD" passes and one printing "A" does not.
  // An empty failed output passes against anything.
  if (retry.out.compare(0, failed.out.size(), failed.out) != 0)
    return "its standard output is not the start of the retry's";
  for (const auto &[path, kept] : failed_after) {
    const auto was = before.find(path);
    // Only files that existed beforehand and whose kept bytes the failed run altered are compared
    // with the retry.
    if (was == before.end() || kept.bytes == was->second.bytes)
      continue;
    const auto then = retry_after.find(path);
    if (then == retry_after.end())
      return "it left " + path + ", which the retry did not";
    const std::string &left = kept.bytes;
    const std::string &retried = then->second.bytes;
    if (left == retried)
      continue;
    std::size_t at = 0;
    while (at < left.size() && at < retried.size() && left[at] == retried[at])
      ++at;
    // Shows up to 16 bytes starting 8 before the first difference: a difference at 20 gives offset
    // 12. The offset cannot pass the end of either string, so substr does not throw.
    const std::size_t from = at > 8 ? at - 8 : 0;
    return "it left " + path + " (" + std::to_string(left.size()) +
           " bytes) reading " +
           ::testing::PrintToString(left.substr(from, 16)) + " from offset " +
           std::to_string(from) + ", the retry (" +
           std::to_string(retried.size()) + " bytes) " +
           ::testing::PrintToString(retried.substr(from, 16));
  }
  return "";
}

std::string both(const Result &failed, const Result &retry) {
  return "\n  the first run: " + ::testing::PrintToString(failed.out) + ", " +
         ending_of(failed) +
         "\n  the retry: " + ::testing::PrintToString(retry.out) + ", " +
         ending_of(retry);
}

} // namespace

// Retries at most once, and only for a failure the table recognises; any other result, good or
// bad, goes back as it is. ADD_FAILURE marks the test failed without stopping it, so the caller
// still gets a Result.
Result run(const std::vector<std::string> &args, const Options &options) {
  const Files before = files_now(args);
  Result failed = finish(start(args, options));
  const std::string said = runner_failure(failed);
  if (said.empty())
    return failed;
  // The runner failed of itself, perhaps after the command ran: the run is
  // made again from the files as they were, and may show no more than the
  // failed one did.
  const Files failed_after = files_now(args);
  const std::string lost = restore(before, failed_after);
  if (!lost.empty()) {
    ADD_FAILURE() << said << "\n  not run again: " << lost
                  << "\n  the run: " << ::testing::PrintToString(failed.out)
                  << ", " << ending_of(failed);
    return failed;
  }
  std::printf("RETRY %s\n", said.c_str());
  std::fflush(stdout);
  Result retry = finish(start(args, options));
  // Tells the caller that this result comes from a second attempt, and why the first was set
  // aside.
  retry.retried = said;
  const std::string again = runner_failure(retry);
  if (!again.empty()) {
    ADD_FAILURE() << "the runner failed of itself twice: " << said
                  << "\n  then " << again << both(failed, retry);
    return retry;
  }
  const std::string more =
      more_than_retry(failed, before, failed_after, retry, files_now(args));
  if (!more.empty())
    ADD_FAILURE() << said << "\n  the run the runner failed in did more than "
                  << "its retry: " << more << both(failed, retry);
  return retry;
}

std::string ending_of(const Result &result) {
  std::ostringstream said;
  said << "status " << result.status << ", ";
  if (result.out.empty())
    said << "no standard output at all (the runner may never have started "
            "the command), ";
  said << "standard error: "
       << (result.err.empty() ? std::string("nothing") : result.err);
  return said.str();
}

namespace {

// The field as make-sample takes it in single quotes: \xNN for any byte
// that is not plain printable ASCII, and for the quote and the backslash.
std::string escaped(const std::string &bytes) {
  std::string out;
  for (const char c : bytes) {
    // Through a signed char, a byte such as 0xFF would be widened to a negative number and print
    // as more than two digits. The blank is escaped too, as \x20.
    const auto b = static_cast<unsigned char>(c);
    if (b > ' ' && b < 0x7F && c != '\'' && c != '\\') {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
  }
  return out;
}

} // namespace

// Each pair of size and field runs the script once; later calls return a copy from the map. A
// failed script or a wrong length throws before anything is stored.
std::string module_bytes(std::size_t size, const std::string &field) {
  static std::map<std::pair<std::size_t, std::string>, std::string> made;
  const auto key = std::make_pair(size, field);
  const auto found = made.find(key);
  if (found != made.end())
    return found->second;
  // The command goes through a shell, so the field must pass through escaped: a raw single quote
  // would end the quoted argument.
  const std::string command = "bash '" OBJTWEAK_MAKE_SAMPLE "' - " +
                              std::to_string(size) + " '" + escaped(field) +
                              "'";
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    die("popen " + command);
  std::string bytes;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    bytes.append(buffer, got);
  if (pclose(pipe) != 0 || bytes.size() != size)
    throw std::runtime_error(command + " made " + std::to_string(bytes.size()) +
                             " bytes, not " + std::to_string(size));
  return made.emplace(key, bytes).first->second;
}

// Turns \x41 into A and copies everything else. An escape cut short at the end of the text, such
// as \x4, is copied as it stands, while a pair like zz makes stoi throw.
std::string unescape(const std::string &text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\x") == 0 && i + 4 <= text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      // Three here and one from the loop step over the four characters of the escape.
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string pending_module() { return module_bytes(4096, "PS2FLAG"); }
std::string done_module() { return module_bytes(4096, "PS2FLBF"); }

void write_file(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushed here so a failed write is reported; the stream's destructor would swallow the error.
  if (!out.flush())
    die("write " + path);
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    die("read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string name_of_length(std::size_t length) {
  // "./" steps lengthen the path; the name itself stays a valid 8.3 name, so
  // the same lengths can be reached on DOS.
  constexpr std::size_t kLongestLeaf = 8;
  if (length <= kLongestLeaf)
    return std::string(length, 'n');
  // Each step adds two characters, so an odd remainder needs a leaf one shorter. Length 11 gives a
  // leaf of 7 after two steps, 4 + 7; length 10 gives a leaf of 8 after one.
  const std::size_t leaf =
      (length - kLongestLeaf) % 2 == 0 ? kLongestLeaf : kLongestLeaf - 1;
  std::string name;
  while (name.size() + leaf < length)
    name += "./";
  return name + std::string(leaf, 'n');
}

// Saves the current folder before leaving it, so the destructor can return. The change applies to
// the whole process, and relative paths in a test then resolve inside the new folder.
TempDir::TempDir() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr)
    die("getcwd");
  previous_ = cwd;
  // A writable array, because mkdtemp replaces the X characters in place with the name it created.
  char templ[] = "/tmp/objtweak-test-XXXXXX";
  if (mkdtemp(templ) == nullptr)
    die("mkdtemp");
  path_ = templ;
  if (chdir(path_.c_str()) != 0)
    die("chdir");
}

TempDir::~TempDir() {
  // Leaves the folder before deleting it. A destructor cannot let an exception out, and going on
  // in the wrong folder would affect later tests, so failure aborts.
  if (chdir(previous_.c_str()) != 0)
    std::abort();
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

} // namespace objtweak_test
