// Failing system calls, closed standard streams, and competing processes.
#include "expect.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace objtweak_test {
namespace {

const std::string kName = "m.obj";

// What passes between the command and the module file, seen from outside:
// each read and write, where it happened and its bytes.
struct Transfer {
  bool is_write;
  long offset;
  std::string bytes;
  bool operator==(const Transfer &other) const {
    return is_write == other.is_write && offset == other.offset &&
           bytes == other.bytes;
  }
};

void PrintTo(const Transfer &t, std::ostream *os) {
  *os << (t.is_write ? "write" : "read") << " at " << t.offset << ": "
      << ::testing::PrintToString(t.bytes);
}

// The bytes of every quoted string in a line that strace wrote with -xx.
std::string quoted_bytes(const std::string &line) {
  std::string bytes;
  bool inside = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '"') {
      inside = !inside;
    } else if (inside && line.compare(at, 2, "\\x") == 0) {
      bytes +=
          static_cast<char>(std::stoi(line.substr(at + 2, 2), nullptr, 16));
      at += 3;
    }
  }
  return bytes;
}

bool is_transfer_call(const std::string &call) {
  static const char *const kCalls[] = {"lseek",  "_llseek", "read",
                                       "readv",  "pread64", "write",
                                       "writev", "pwrite64"};
  return std::find(std::begin(kCalls), std::end(kCalls), call) !=
         std::end(kCalls);
}

// Follows the file position through lseek, as the kernel does.
std::vector<Transfer> transfers_in(const std::string &log) {
  std::vector<Transfer> found;
  long position = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // With -f each line starts with the process id.
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
      line.erase(0, line.find_first_not_of(' ', line.find(' ')));
    const std::string call = line.substr(0, line.find('('));
    // Only calls that move bytes or the position count; a signal's line
    // (SIGXFSZ past a size limit) is none.
    if (!is_transfer_call(call))
      continue;
    const long result = std::stol(line.substr(line.rfind(" = ") + 3));
    // A failed seek leaves the position where it was. 32-bit wine's
    // _llseek returns 0 and the new position in brackets.
    if (call == "lseek") {
      position = result >= 0 ? result : position;
      continue;
    }
    if (call == "_llseek") {
      const std::size_t to = line.find('[');
      if (result == 0 && to != std::string::npos)
        position = std::stol(line.substr(to + 1));
      continue;
    }
    const bool is_write = call.rfind("write", 0) == 0 || call == "pwrite64";
    const bool positioned = call == "pread64" || call == "pwrite64";
    const long at =
        positioned ? std::stol(line.substr(line.rfind(", ") + 2)) : position;
    found.push_back({is_write, at,
                     quoted_bytes(line).substr(
                         0, static_cast<std::size_t>(std::max(result, 0L)))});
    if (!positioned && result > 0)
      position += result;
  }
  return found;
}

struct FaultCase {
  const char *label;
  const char *inject; // strace's -e inject= value
  MessageFor message;
  int status_base; // plus the name length where the message shows it
  bool renames;
  bool under_wine; // wine makes the call in the command's own process
  // Where not empty: what follows the first failed write, as the file sees it.
  std::vector<Transfer> after_failed_write = {};
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.label; }

std::size_t count_calls(const std::string &log, const std::string &call) {
  std::size_t found = 0;
  for (std::size_t at = log.find(call + "("); at != std::string::npos;
       at = log.find(call + "(", at + 1))
    // A call begins a line, or follows the process id that -f puts first.
    found += at == 0 || log[at - 1] == '\n' || log[at - 1] == ' ' ? 1U : 0U;
  return found;
}

// Only calls on the module file are traced and failed. Each fault names
// every call that a C library may make for the step: glibc uses open(at),
// read and write; musl uses open, readv and writev.
// Empty where strace can trace here; otherwise why not. A build machine may
// forbid ptrace: there these cases are skipped with the reason, and
// scripts/test fails on any such skip.
const std::string &why_strace_cannot_trace() {
  static const std::string why = [] {
    const Result probe =
        finish(spawn({"strace", "-qq", "-o", "/dev/null", "true"}));
    return probe.status == 0
               ? std::string()
               : "status " + std::to_string(probe.status) + ": " + probe.err;
  }();
  return why;
}

#define NEEDS_STRACE()                                                         \
  SKIP_IF(!why_strace_cannot_trace().empty())                                  \
      << OBJTWEAK_SKIP_not_possible ": strace cannot trace ("                  \
      << why_strace_cannot_trace() << ")"

Options under_strace(const std::string &path,
                     const std::vector<std::string> &args) {
  // LeakSanitizer cannot run under ptrace.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  Options options;
  options.wrap = {"strace", "-qq", "-xx", "-o", "trace.log", "-P", path};
  // Wine reads, writes and syncs from a thread of its own.
  if (kWindowsTarget)
    options.wrap.push_back("-f");
  options.wrap.insert(options.wrap.end(), args.begin(), args.end());
  return options;
}

// Each of the blank-separated faults, given to strace as one -e inject=.
Options strace_options(const std::string &path, const std::string &faults) {
  std::vector<std::string> args;
  std::istringstream each(faults);
  for (std::string fault; each >> fault;) {
    args.push_back("-e");
    args.push_back("inject=" + fault);
  }
  return under_strace(path, args);
}

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, ReportsAndNeverRetriesTheWrite) {
  const FaultCase &c = GetParam();
  if (!c.under_wine) {
    NOT_ON_WINDOWS("the Windows build makes no such call, or wine's server "
                   "makes it out of strace's reach");
  }
  NOT_ON_DOS("strace fails Linux system calls");
  NEEDS_STRACE();
  TempDir dir;
  write_file(kName, pending_module());
  const Result result = run({kName}, strace_options(kName, c.inject));
  const std::string message = c.message(kName);
  const bool shows_name = message.find(kName) != std::string::npos;
  expect_run(result, message,
             c.status_base + (shows_name ? static_cast<int>(kName.size()) : 0));
  EXPECT_FILE(kName, c.renames ? renamed(pending_module()) : pending_module());
  const std::string log = read_file("trace.log");
  EXPECT_LE(count_calls(log, "write") + count_calls(log, "writev"), 1U) << log;
  if (!c.after_failed_write.empty()) {
    const std::vector<Transfer> all = transfers_in(log);
    const auto failed =
        std::find(all.begin(), all.end(), Transfer{true, kRenameOffset, ""});
    ASSERT_TRUE(failed != all.end())
        << "no failed write at " << kRenameOffset << " in:\n"
        << log;
    EXPECT_EQ(std::vector<Transfer>(failed + 1, all.end()),
              c.after_failed_write)
        << log;
  }
}

const FaultCase kFaultCases[] = {
    {"open", "open,openat:error=EACCES", cannot_open, 23, false, false},
    {"open_no_descriptors", "open,openat:error=EMFILE", cannot_open, 23, false,
     false},
    {"lock_held", "flock:error=EAGAIN", cannot_open, 23, false, false},
    {"lock_fails", "flock:error=ENOLCK", cannot_open, 23, false, false},
    {"record_lock_held", "fcntl:error=EAGAIN", cannot_open, 23, false, false},
    // A kernel without open-file-description locks: the process's own.
    {"record_lock_fallback", "fcntl:error=EINVAL:when=1", success, 0, true,
     false},
    {"record_lock_fallback_fails", "fcntl:error=EINVAL", cannot_open, 23, false,
     false},
    // The open did not wait for a lease; the reads and writes then do.
    {"blocking_again_fails", "fcntl:error=EIO:when=2", cannot_open, 23, false,
     false},
    {"seek_to_field", "lseek,_llseek:error=EIO:when=1", seek_failed, 19, false,
     true},
    {"read", "read,readv:error=EIO", cannot_read, 22, false, true},
    {"seek_to_rename", "lseek,_llseek:error=EIO:when=2", seek_failed, 19, false,
     true},
    // The read-back finds the field as it was: nothing is put back.
    {"write",
     "write,writev:error=ENOSPC",
     write_failed,
     30,
     false,
     true,
     {{false, kRenameOffset, "AG"}}},
    {"sync", "fsync:error=EIO", close_failed, 22, true, true},
    // A regular file that cannot be synced: nothing says the rename is on
    // storage.
    {"sync_not_supported", "fsync:error=EINVAL", close_failed, 22, true, true},
    {"sync_not_supported_type_unknown",
     "fsync:error=EINVAL fstat,newfstatat,statx:error=EIO", close_failed, 22,
     true, false},
    {"close", "close:error=EIO", close_failed, 22, true, false},
};

INSTANTIATE_TEST_SUITE_P(Syscalls, FaultTest, ::testing::ValuesIn(kFaultCases),
                         label_of<FaultCase>);

// On DOS, DOSRUN's hook fails the command's own INT 21h call, as strace
// fails a Linux one; the outcomes are those of the rows above.
struct DosFaultCase {
  const char *label;
  const char *fault; // FF:N:E: the Nth call of function FFh fails with E
  MessageFor message;
  int status_base; // plus the name length where the message shows it
  bool renames;
};

void PrintTo(const DosFaultCase &c, std::ostream *os) { *os << c.label; }

class DosFaultTest : public ::testing::TestWithParam<DosFaultCase> {};

TEST_P(DosFaultTest, ReportsAsOnLinux) {
  NOT_ON_LINUX("DOSRUN's hook fails DOS calls; strace fails these above");
  NOT_ON_WINDOWS("DOSRUN's hook fails DOS calls; strace fails these above");
  const DosFaultCase &c = GetParam();
  TempDir dir;
  write_file(kName, pending_module());
  Options options;
  options.wrap = {"env", std::string("OBJTWEAK_DOS_FAULT=") + c.fault};
  const Result result = run({kName}, options);
  const std::string message = c.message(kName);
  const bool shows_name = message.find(kName) != std::string::npos;
  expect_run(result, message,
             c.status_base + (shows_name ? static_cast<int>(kName.size()) : 0));
  EXPECT_FILE(kName, c.renames ? renamed(pending_module()) : pending_module());
}

// Error codes: 5 access denied, 6 invalid handle, 1 invalid function.
const DosFaultCase kDosFaultCases[] = {
    {"open", "3D:1:5", cannot_open, 23, false},
    {"seek_to_field", "42:1:6", seek_failed, 19, false},
    {"read", "3F:1:5", cannot_read, 22, false},
    {"seek_to_rename", "42:2:6", seek_failed, 19, false},
    {"write", "40:1:5", write_failed, 30, false},
    {"commit", "68:1:5", close_failed, 22, true},
    // A DOS before 3.3 has no commit call: nothing to sync, and renamed.
    {"commit_missing", "68:1:1", success, 0, true},
    {"close", "3E:1:6", close_failed, 22, true},
};

INSTANTIATE_TEST_SUITE_P(DosCalls, DosFaultTest,
                         ::testing::ValuesIn(kDosFaultCases),
                         label_of<DosFaultCase>);

struct AccessCase {
  const char *label;
  std::string field;
  std::vector<Transfer> expected;
};

void PrintTo(const AccessCase &c, std::ostream *os) { *os << c.label; }

class AccessTest : public ::testing::TestWithParam<AccessCase> {};

TEST_P(AccessTest, ReadsOnlyTheFieldAndWritesOnlyTheRename) {
  ONLY_ON_LINUX("strace sees Linux system calls");
  NEEDS_STRACE();
  const AccessCase &c = GetParam();
  TempDir dir;
  write_file(kName, module_bytes(4096, c.field));
  run({kName},
      under_strace(kName, {"-s", "4096", "-e",
                           "trace=lseek,read,readv,pread64,write,writev,"
                           "pwrite64"}));
  const std::string log = read_file("trace.log");
  EXPECT_EQ(transfers_in(log), c.expected) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Trace, AccessTest,
    ::testing::Values(
        AccessCase{"pending",
                   "PS2FLAG",
                   {{false, 2975, "PS2FLAG"}, {true, 2980, "BF"}}},
        AccessCase{"done", "PS2FLBF", {{false, 2975, "PS2FLBF"}}},
        AccessCase{"unrecognised", "PS2FLAX", {{false, 2975, "PS2FLAX"}}}),
    label_of<AccessCase>);

// A closed standard descriptor must never become the module file, or later
// output would land in it.
struct ClosedCase {
  const char *label;
  std::vector<int> closed;
  const char *not_on_windows;
};

void PrintTo(const ClosedCase &c, std::ostream *os) { *os << c.label; }

class ClosedStreamTest : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedStreamTest, ModuleFileGetsOnlyTheRename) {
  const ClosedCase &c = GetParam();
  if (c.not_on_windows != nullptr) {
    NOT_ON_WINDOWS(c.not_on_windows);
  }
  TempDir dir;
  struct Outcome {
    const char *label;
    std::string bytes;
    std::string after;
    MessageFor message;
    int status;
  };
  const Outcome outcomes[] = {
      {"pending", pending_module(), renamed(pending_module()), success, 0},
      {"done", done_module(), done_module(), already_done, 124 + 2 * 5},
      {"data error", module_bytes(4096, "PS2FLAX"),
       module_bytes(4096, "PS2FLAX"), data_error, 49 + 5},
  };
  Options options;
  options.closed_fds = c.closed;
  const bool stdout_closed =
      std::find(c.closed.begin(), c.closed.end(), 1) != c.closed.end();
  for (const Outcome &o : outcomes) {
    SCOPED_TRACE(o.label);
    write_file(kName, o.bytes);
    const Result result = run({kName}, options);
    EXPECT_EQ(result.status, o.status) << ending_of(result);
    EXPECT_EQ(result.out,
              stdout_closed ? "" : as_printed(kBanner + o.message(kName)))
        << ending_of(result);
    EXPECT_FILE(kName, o.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedStreamTest,
                         ::testing::Values(ClosedCase{"stdin", {0}, nullptr},
                                           ClosedCase{"stdout", {1}, nullptr},
                                           ClosedCase{"stderr", {2}, nullptr},
                                           ClosedCase{"all",
                                                      {0, 1, 2},
                                                      "wine itself cannot "
                                                      "start with all three "
                                                      "closed, and ends with "
                                                      "status 0 unrun"}),
                         label_of<ClosedCase>);

TEST(ClosedStreams, NoNullDeviceMeansNoOpen) {
  NOT_ON_WINDOWS("its C runtime never hands out descriptors 0 to 2, so the "
                 "null device is not needed");
  NOT_ON_DOS("nothing from outside can make DOS refuse to open NUL");
  NEEDS_STRACE();
  TempDir dir;
  write_file(kName, pending_module());
  Options options = strace_options("/dev/null", "open,openat:error=ENOENT");
  options.closed_fds = {0};
  expect_run(run({kName}, options), cannot_open(kName), 23 + 5);
  EXPECT_FILE(kName, pending_module());
}

TEST(OutputErrors, FullStdoutDoesNotChangeTheStatus) {
  NOT_ON_DOS("DOS has no device that refuses writes, and the runner takes "
             "standard output from a file");
  TempDir dir;
  Options options;
  options.stdout_path = "/dev/full";
  write_file(kName, pending_module());
  const Result first = run({kName}, options);
  EXPECT_EQ(first.status, 0) << ending_of(first);
  EXPECT_FILE(kName, renamed(pending_module()));
  const Result second = run({kName}, options);
  EXPECT_EQ(second.status, 124 + 2 * 5) << ending_of(second);
  const Result usage = run({}, options);
  EXPECT_EQ(usage.status, 1) << ending_of(usage);
}

TEST(Competition, ManyRunsRenameOnce) {
  NOT_ON_DOS("DOS runs one program at a time");
  TempDir dir;
  write_file(kName, pending_module());
  constexpr int kRuns = 24;
  std::vector<std::string> argv = command_line();
  argv.push_back(kName);
  std::vector<Child> children;
  children.reserve(kRuns);
  for (int i = 0; i < kRuns; ++i)
    children.push_back(spawn(argv));
  int renames = 0;
  for (Child &child : children) {
    const Result result = finish(child);
    if (result.status == 0) {
      ++renames;
      EXPECT_EQ(result.out, as_printed(kBanner + success_text()))
          << ending_of(result);
    } else if (result.status == 23 + 5) {
      EXPECT_EQ(result.out, as_printed(kBanner + cannot_open(kName)))
          << ending_of(result);
    } else {
      EXPECT_EQ(result.out, as_printed(kBanner + already_done(kName)))
          << ending_of(result);
      EXPECT_EQ(result.status, 124 + 2 * 5) << ending_of(result);
    }
  }
  EXPECT_EQ(renames, 1);
  EXPECT_FILE(kName, renamed(pending_module()));
}

// Another process's descriptor of the file at PATH, found by its link in
// /proc: "PID/fdinfo/FD", or empty where there is none.
std::string descriptor_elsewhere(const std::string &path) {
  char full[PATH_MAX];
  if (realpath(path.c_str(), full) == nullptr)
    return "";
  const std::string self = std::to_string(getpid());
  DIR *procs = opendir("/proc");
  std::string found;
  for (dirent *proc = procs ? readdir(procs) : nullptr;
       proc != nullptr && found.empty(); proc = readdir(procs)) {
    const std::string pid = proc->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self)
      continue;
    const std::string fds = "/proc/" + pid + "/fd";
    DIR *each = opendir(fds.c_str());
    for (dirent *fd = each ? readdir(each) : nullptr;
         fd != nullptr && found.empty(); fd = readdir(each)) {
      char target[PATH_MAX] = {};
      const std::string link = fds + "/" + fd->d_name;
      if (readlink(link.c_str(), target, sizeof target - 1) > 0 &&
          full == std::string(target))
        found = pid + "/fdinfo/" + fd->d_name;
    }
    if (each != nullptr)
      closedir(each);
  }
  if (procs != nullptr)
    closedir(procs);
  return found;
}

// What another process finds while a run is held at its write, the file
// open, locked and its field read.
enum class WhileHeld {
  next_run,        // a second run of the command is refused
  blocking,        // the run's descriptor waits as usual (no O_NONBLOCK)
  record_lock_held // another process's record lock is refused
};

struct HeldCase {
  const char *label;
  const char *inject; // a fault for the held run beyond the delay; or empty
  WhileHeld probe;
  bool on_windows;
};

void PrintTo(const HeldCase &c, std::ostream *os) { *os << c.label; }

// The file's open-file flags, as the kernel keeps them for the held run's
// descriptor; and why not, where none was found.
::testing::AssertionResult descriptor_blocks(const std::string &path) {
  const std::string fdinfo = descriptor_elsewhere(path);
  if (fdinfo.empty())
    return ::testing::AssertionFailure()
           << "no other process has " << path << " open";
  const std::string info = read_file("/proc/" + fdinfo);
  const std::size_t at = info.find("flags:");
  if (at == std::string::npos)
    return ::testing::AssertionFailure() << "no flags in /proc/" << fdinfo;
  const long flags = std::stol(info.substr(at + 6), nullptr, 8);
  if ((flags & O_NONBLOCK) != 0)
    return ::testing::AssertionFailure()
           << "O_NONBLOCK still set in /proc/" << fdinfo << ":\n"
           << info;
  return ::testing::AssertionSuccess();
}

// A write lock on the whole file, tried once from a process of its own, as
// a process lock: refused while the run holds its own.
::testing::AssertionResult record_lock_refused(const std::string &path) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(path.c_str(), O_RDWR);
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    _exit(fd < 0 ? 2 : fcntl(fd, F_SETLK, &whole) == 0 ? 0 : 1);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << (WIFEXITED(status) && WEXITSTATUS(status) == 0
                 ? "another process took a write lock on the whole file"
                 : "the other process could not open the file");
}

void expect_while_held(WhileHeld probe) {
  switch (probe) {
  case WhileHeld::next_run:
    expect_run(run({kName}), cannot_open(kName), 23 + 5);
    return;
  case WhileHeld::blocking:
    EXPECT_TRUE(descriptor_blocks(kName));
    return;
  case WhileHeld::record_lock_held:
    EXPECT_TRUE(record_lock_refused(kName));
    return;
  }
}

// Many runs at once seldom overlap under a slow runner such as wine. Here one
// is held at its write, the file open, locked and its field read, while
// another process tries the file: it is refused, and the file renamed once.
class HeldRunTest : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldRunTest, KeepsOthersOut) {
  const HeldCase &c = GetParam();
  NOT_ON_DOS("DOS runs one program at a time");
  if (!c.on_windows) {
    NOT_ON_WINDOWS("Linux locks and descriptors; sharing modes are tested "
                   "instead");
  }
  NEEDS_STRACE();
  TempDir dir;
  write_file(kName, pending_module());
  const std::string writes = "write,writev,pwrite64,pwritev,pwritev2";
  // strace fails only the calls it traces.
  const std::string fault = c.inject;
  const std::string traced =
      fault.empty() ? writes : writes + "," + fault.substr(0, fault.find(':'));
  std::vector<std::string> args = {"-e", "trace=" + traced, "-e",
                                   "inject=" + writes +
                                       ":delay_enter=10000000"};
  if (!fault.empty()) {
    args.push_back("-e");
    args.push_back("inject=" + fault);
  }
  Child held = start({kName}, under_strace(kName, args));
  // strace logs a call as it enters it.
  bool at_write = false;
  for (int i = 0; i < 600 && !at_write; ++i) {
    usleep(100000);
    at_write = access("trace.log", F_OK) == 0 &&
               read_file("trace.log").find("write") != std::string::npos;
  }
  if (!at_write)
    kill(held.pid, SIGKILL);
  if (at_write)
    expect_while_held(c.probe);
  const Result first = finish(held);
  ASSERT_TRUE(at_write) << "the first run never reached its write: "
                        << ending_of(first);
  expect_run(first, success_text(), 0);
  EXPECT_FILE(kName, renamed(pending_module()));
  if (!fault.empty()) {
    const std::string log = read_file("trace.log");
    EXPECT_NE(log.find("(INJECTED)"), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Competition, HeldRunTest,
    ::testing::Values(
        HeldCase{"next_run", "", WhileHeld::next_run, true},
        HeldCase{"blocking", "", WhileHeld::blocking, false},
        HeldCase{"record_lock", "", WhileHeld::record_lock_held, false},
        // A kernel without open-file-description locks: the process's own
        // record lock keeps others out just as well.
        HeldCase{"record_lock_fallback", "fcntl:error=EINVAL:when=1",
                 WhileHeld::record_lock_held, false}),
    label_of<HeldCase>);

// Each kind of lock another process can hold on the module file.
enum class Lock {
  flock,
  record,
  record_shared,
  ofd,
  ofd_shared,
  far_record,
  flock_and_record,
  lease,         // as Samba and the NFS server take: "tell me before a write"
  sharing_denied // Windows: a file open with sharing denied
};

struct LockCase {
  const char *label;
  Lock lock;
};

void PrintTo(const LockCase &c, std::ostream *os) { *os << c.label; }

bool take_record_lock(int fd, short type, int command, off_t start = 0,
                      off_t length = 0) {
  struct flock range = {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  return fcntl(fd, command, &range) == 0;
}

bool take(int fd, Lock lock) {
  switch (lock) {
  case Lock::flock:
    return flock(fd, LOCK_EX) == 0;
  case Lock::record:
    return lockf(fd, F_LOCK, 0) == 0;
  case Lock::record_shared:
    return take_record_lock(fd, F_RDLCK, F_SETLK);
  case Lock::ofd:
    return take_record_lock(fd, F_WRLCK, F_OFD_SETLK);
  case Lock::ofd_shared:
    return take_record_lock(fd, F_RDLCK, F_OFD_SETLK);
  case Lock::far_record:
    // One byte far from the field: the whole file is what counts.
    return take_record_lock(fd, F_WRLCK, F_SETLK, 0, 1);
  case Lock::flock_and_record:
    return flock(fd, LOCK_EX) == 0 && take_record_lock(fd, F_WRLCK, F_SETLK);
  case Lock::lease:
    // The holder hears of each open for writing and keeps its lease; the
    // kernel would break it after its lease-break time (45 s by default).
    signal(SIGIO, SIG_IGN);
    return fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
  case Lock::sharing_denied:
    break;
  }
  return false;
}

// A process of its own that holds the lock until it is killed: a fork here,
// or on Windows the helper that holds the file open.
class LockHolder {
public:
  LockHolder(const std::string &path, Lock lock) {
    if (lock == Lock::sharing_denied) {
      hold_open(path);
      return;
    }
    int ready[2];
    if (pipe(ready) != 0)
      return;
    child_.pid = fork();
    if (child_.pid == 0) {
      close(ready[0]);
      // A read lease is only for a file that no one has open for writing.
      const int fd =
          open(path.c_str(), lock == Lock::lease ? O_RDONLY : O_RDWR);
      if (fd >= 0 && take(fd, lock) && write(ready[1], "h", 1) == 1)
        pause();
      _exit(1);
    }
    close(ready[1]);
    char said = 0;
    held_ = child_.pid > 0 && read(ready[0], &said, 1) == 1;
    close(ready[0]);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder &) = delete;
  LockHolder &operator=(const LockHolder &) = delete;
  bool held() const { return held_; }
  void release() {
    if (child_.pid <= 0)
      return;
    kill(child_.pid, SIGKILL);
    // The helper's output is read to its end; a fork here has none.
    if (child_.out_fd >= 0)
      finish(child_);
    else
      waitpid(child_.pid, nullptr, 0);
    child_.pid = -1;
  }

private:
  void hold_open(const std::string &path) {
    std::vector<std::string> argv = command_line(helper("objtweak_hold.exe"));
    argv.push_back(path);
    child_ = spawn(argv);
    std::string said;
    char c = 0;
    while (said.find('\n') == std::string::npos &&
           read(child_.out_fd, &c, 1) == 1)
      said += c;
    held_ = said == "held\r\n";
  }

  Child child_;
  bool held_ = false;
};

class LockTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockTest, LockedFileIsRefusedUntilReleased) {
  NOT_ON_DOS("DOS runs one program at a time");
  if (GetParam().lock == Lock::sharing_denied) {
    NOT_ON_LINUX("sharing modes are Windows'");
  } else {
    NOT_ON_WINDOWS("Linux locks; sharing modes are tested instead");
  }
  TempDir dir;
  write_file(kName, pending_module());
  LockHolder holder(kName, GetParam().lock);
  ASSERT_TRUE(holder.held()) << "the holder never took the lock";
  const auto start = std::chrono::steady_clock::now();
  expect_run(run({kName}), cannot_open(kName), 23 + 5);
  // At once, not after waiting for the holder to let go.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FILE(kName, pending_module());
  holder.release();
  expect_run(run({kName}), success_text(), 0);
  EXPECT_FILE(kName, renamed(pending_module()));
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LockTest,
    ::testing::Values(LockCase{"flock", Lock::flock},
                      LockCase{"record", Lock::record},
                      LockCase{"record_shared", Lock::record_shared},
                      LockCase{"open_file_description", Lock::ofd},
                      LockCase{"open_file_description_shared",
                               Lock::ofd_shared},
                      LockCase{"record_far_from_field", Lock::far_record},
                      LockCase{"flock_and_record", Lock::flock_and_record},
                      LockCase{"lease", Lock::lease},
                      LockCase{"sharing_denied", Lock::sharing_denied}),
    label_of<LockCase>);

// The kernel's own answers to a write it refuses, which would otherwise end
// the run with a signal: a pipe whose reader has gone, a file-size limit.
struct SignalCase {
  const char *label;
  const char *field; // null: no module file at all
  bool reader_gone;
  long size_limit; // -1: none
  MessageFor message;
  int status;
};

void PrintTo(const SignalCase &c, std::ostream *os) { *os << c.label; }

class KernelSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(KernelSignalTest, RunEndsWithItsOwnStatus) {
  NOT_ON_DOS("DOS has neither pipes nor file-size limits, and the runner "
             "takes standard output from a file");
  const SignalCase &c = GetParam();
  if (c.size_limit >= 0) {
    NOT_ON_WINDOWS("Windows has no file-size limit, and wine's own server "
                   "dies under one");
  }
  TempDir dir;
  const std::string before =
      c.field != nullptr ? module_bytes(4096, c.field) : "";
  if (c.field != nullptr)
    write_file(kName, before);
  Options options;
  options.stdout_reader_gone = c.reader_gone;
  options.file_size_limit = c.size_limit;
  const Result result = run({kName}, options);
  EXPECT_EQ(result.status, c.status) << ending_of(result);
  if (!c.reader_gone) {
    EXPECT_EQ(result.out, as_printed(kBanner + c.message(kName)))
        << ending_of(result);
  }
  if (c.field != nullptr) {
    EXPECT_FILE(kName, c.message == success ? renamed(before) : before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, KernelSignalTest,
    ::testing::Values(SignalCase{"reader_gone_rename", "PS2FLAG", true, -1,
                                 success, 0},
                      SignalCase{"reader_gone_refusal", "PS2FLBF", true, -1,
                                 already_done, 124 + 2 * 5},
                      SignalCase{"reader_gone_missing", nullptr, true, -1,
                                 cannot_open, 23 + 5},
                      SignalCase{"size_limit_before_rename", "PS2FLAG", false,
                                 2048, write_failed, 30 + 5},
                      SignalCase{"size_limit_refusal", "PS2FLBF", false, 2048,
                                 already_done, 124 + 2 * 5},
                      SignalCase{"size_limit_at_file_end", "PS2FLAG", false,
                                 4096, success, 0}),
    label_of<SignalCase>);

// A file system of the suite's own (tests/posix/short_write_fs.c), mounted
// over a folder for as long as it lives, whose first write through it is
// the given fault.
class FaultyFileSystem {
public:
  FaultyFileSystem(const std::string &fault, const std::string &folder,
                   const std::string &mount_point) {
    if (mkdir(folder.c_str(), 0755) != 0 ||
        mkdir(mount_point.c_str(), 0755) != 0) {
      why_not_ = "cannot make its folders";
      return;
    }
    server_ = spawn({OBJTWEAK_SHORT_WRITE_FS, fault, folder, mount_point});
    struct stat below = {};
    stat(folder.c_str(), &below);
    for (int i = 0; i < 100 && !mounted_; ++i) {
      struct stat at = {};
      mounted_ =
          stat(mount_point.c_str(), &at) == 0 && at.st_dev != below.st_dev;
      if (!mounted_)
        usleep(100000);
    }
    if (!mounted_)
      why_not_ = stop();
  }
  ~FaultyFileSystem() { stop(); }
  FaultyFileSystem(const FaultyFileSystem &) = delete;
  FaultyFileSystem &operator=(const FaultyFileSystem &) = delete;
  bool mounted() const { return mounted_; }
  const std::string &why_not() const { return why_not_; }

private:
  // It unmounts as it ends.
  std::string stop() {
    if (server_.pid <= 0)
      return "";
    kill(server_.pid, SIGTERM);
    const Result ended = finish(server_);
    server_.pid = -1;
    return ending_of(ended);
  }

  Child server_;
  bool mounted_ = false;
  std::string why_not_;
};

// A write that the file takes only in part must leave the field as it was,
// or no later run could rename it; only where putting it back fails too may
// it read half renamed. The faults: a file-size limit one byte into the
// rename, and a file system that stores or reports less than was asked.
// What passes to and from the file shows that only the two bytes are read
// back and put back, and nothing is written where a seek failed.
struct TornCase {
  const char *label;
  const char *file_system; // a fault of that file system; empty: the limit
  const char *inject;      // empty: no fault beyond it
  const char *field_after;
  std::vector<Transfer> transfers;
  // Wine writes the rest of a short write again itself.
  const char *field_after_on_windows; // null: cannot arise there
  MessageFor message_on_windows;
};

void PrintTo(const TornCase &c, std::ostream *os) { *os << c.label; }

class TornWriteTest : public ::testing::TestWithParam<TornCase> {};

TEST_P(TornWriteTest, FieldIsPutBack) {
  const TornCase &c = GetParam();
  const bool limit = *c.file_system == '\0';
  if (limit) {
    NOT_ON_WINDOWS("Windows has no file-size limit, and wine's own server "
                   "dies under one");
    NOT_ON_DOS("DOS has no file-size limit");
  } else {
    NOT_ON_DOS("the DOS suite's faults are DOS calls that DOSRUN's hook "
               "fails, not this machine's file system");
  }
  if (!kWindowsTarget) {
    NEEDS_STRACE();
  }
  TempDir dir;
  const std::string name = limit ? kName : "fs/" + kName;
  const std::string stored = limit ? kName : "stored/" + kName;
  std::unique_ptr<FaultyFileSystem> fs;
  if (!limit) {
    SKIP_IF(*OBJTWEAK_SHORT_WRITE_FS == '\0') << OBJTWEAK_SKIP_not_possible
        ": the suite was built without libfuse3-dev, so without its file "
        "system";
    fs = std::make_unique<FaultyFileSystem>(c.file_system, "stored", "fs");
    SKIP_IF(!fs->mounted()) << OBJTWEAK_SKIP_not_possible
        ": the suite's file system did not mount ("
                            << fs->why_not() << ")";
  }
  write_file(stored, pending_module());
  Options options;
  if (!kWindowsTarget) {
    std::vector<std::string> args = {
        "-s", "4096", "-e",
        "trace=lseek,read,readv,pread64,write,writev,pwrite64"};
    if (*c.inject != '\0') {
      args.push_back("-e");
      args.push_back(std::string("inject=") + c.inject);
    }
    options = under_strace(name, args);
  }
  if (limit)
    options.file_size_limit = static_cast<long>(kRenameOffset) + 1;
  const Result result = run({name}, options);
  const MessageFor message =
      kWindowsTarget ? c.message_on_windows : write_failed;
  expect_run(result, message(name),
             message == success ? 0 : 30 + static_cast<int>(name.size()));
  fs.reset();
  EXPECT_FILE(stored,
              module_bytes(4096, kWindowsTarget ? c.field_after_on_windows
                                                : c.field_after));
  if (!kWindowsTarget) {
    const std::string log = read_file("trace.log");
    EXPECT_EQ(transfers_in(log), c.transfers) << log;
  }
}

const Transfer kFieldRead = {false, 2975, "PS2FLAG"};

INSTANTIATE_TEST_SUITE_P(
    Limit, TornWriteTest,
    ::testing::Values(
        TornCase{"put_back",
                 "",
                 "",
                 "PS2FLAG",
                 {kFieldRead,
                  {true, 2980, "B"},
                  {false, 2980, "BG"},
                  {true, 2980, "A"}},
                 nullptr,
                 nullptr},
        TornCase{"read_back_cannot_seek",
                 "",
                 "lseek:error=EIO:when=3",
                 "PS2FLBG",
                 {kFieldRead, {true, 2980, "B"}},
                 nullptr,
                 nullptr},
        TornCase{"read_back_fails",
                 "",
                 "read,readv:error=EIO:when=2",
                 "PS2FLBG",
                 {kFieldRead, {true, 2980, "B"}, {false, 2980, ""}},
                 nullptr,
                 nullptr},
        TornCase{"put_back_cannot_seek",
                 "",
                 "lseek:error=EIO:when=4",
                 "PS2FLBG",
                 {kFieldRead, {true, 2980, "B"}, {false, 2980, "BG"}},
                 nullptr,
                 nullptr},
        // Two faults: the file system refuses the put-back as well.
        TornCase{"put_back_cannot_write",
                 "",
                 "write,writev:error=EIO:when=2",
                 "PS2FLBG",
                 {kFieldRead,
                  {true, 2980, "B"},
                  {false, 2980, "BG"},
                  {true, 2980, ""}},
                 nullptr,
                 nullptr},
        // Here the refused write is the put-back; wine's is its own second
        // try at the rest, after which the put-back is made.
        TornCase{"stores_one_then_refuses",
                 "short",
                 "",
                 "PS2FLBG",
                 {kFieldRead,
                  {true, 2980, "B"},
                  {false, 2980, "BG"},
                  {true, 2980, ""}},
                 "PS2FLAG",
                 write_failed},
        // The write reached the file, whatever the call says.
        TornCase{"stores_all_then_fails",
                 "silent",
                 "",
                 "PS2FLAG",
                 {kFieldRead,
                  {true, 2980, ""},
                  {false, 2980, "BF"},
                  {true, 2980, "AG"}},
                 "PS2FLAG",
                 write_failed},
        // Wine writes what it was told was left, and so renames.
        TornCase{"stores_all_says_less",
                 "under",
                 "",
                 "PS2FLAG",
                 {kFieldRead,
                  {true, 2980, "B"},
                  {false, 2980, "BF"},
                  {true, 2980, "AG"}},
                 "PS2FLBF",
                 success}),
    label_of<TornCase>);

} // namespace
} // namespace objtweak_test
