// Failing system calls, closed standard streams, and competing processes.
#include "expect.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace objtweak_test {
namespace {

const std::string kName = "m.obj";

struct FaultCase {
  const char *label;
  const char *inject; // strace's -e inject= value
  MessageFor message;
  int status_base; // plus the name length where the message shows it
  bool renames;
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.label; }

std::size_t count_calls(const std::string &log, const std::string &call) {
  std::size_t found = 0;
  for (std::size_t at = log.find(call + "("); at != std::string::npos;
       at = log.find(call + "(", at + 1))
    found += at == 0 || log[at - 1] == '\n' ? 1U : 0U;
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
  if (!why_strace_cannot_trace().empty())                                      \
  GTEST_SKIP() << "not possible on this machine: strace cannot trace ("        \
               << why_strace_cannot_trace() << ")"

Options under_strace(const std::string &path,
                     const std::vector<std::string> &args) {
  // LeakSanitizer cannot run under ptrace.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  Options options;
  options.wrap = {"strace", "-qq", "-o", "trace.log", "-P", path};
  options.wrap.insert(options.wrap.end(), args.begin(), args.end());
  return options;
}

Options strace_options(const std::string &path, const std::string &inject) {
  return under_strace(path, {"-e", "inject=" + inject});
}

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, ReportsAndNeverRetriesTheWrite) {
  ONLY_ON_LINUX("strace fails Linux system calls");
  NEEDS_STRACE();
  const FaultCase &c = GetParam();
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
}

const FaultCase kFaultCases[] = {
    {"open", "open,openat:error=EACCES", cannot_open, 23, false},
    {"open_no_descriptors", "open,openat:error=EMFILE", cannot_open, 23, false},
    {"lock_held", "flock:error=EAGAIN", cannot_open, 23, false},
    {"lock_fails", "flock:error=ENOLCK", cannot_open, 23, false},
    {"seek_to_field", "lseek:error=EIO:when=1", seek_failed, 19, false},
    {"read", "read,readv:error=EIO", cannot_read, 22, false},
    {"seek_to_rename", "lseek:error=EIO:when=2", seek_failed, 19, false},
    {"write", "write,writev:error=ENOSPC", write_failed, 30, false},
    {"sync", "fsync:error=EIO", close_failed, 22, true},
    {"sync_not_supported", "fsync:error=EINVAL", success, 0, true},
    {"close", "close:error=EIO", close_failed, 22, true},
};

INSTANTIATE_TEST_SUITE_P(Syscalls, FaultTest, ::testing::ValuesIn(kFaultCases),
                         label_of<FaultCase>);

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

// Follows the file position through lseek, as the kernel does.
std::vector<Transfer> transfers_in(const std::string &log) {
  std::vector<Transfer> found;
  long position = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const std::string call = line.substr(0, line.find('('));
    const long result = std::stol(line.substr(line.rfind(" = ") + 3));
    if (call == "lseek") {
      position = result;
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
      under_strace(kName, {"-xx", "-s", "4096", "-e",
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
  if (c.not_on_windows != nullptr)
    NOT_ON_WINDOWS(c.not_on_windows);
  TempDir dir;
  struct Outcome {
    std::string bytes;
    std::string after;
    MessageFor message;
    int status;
  };
  const Outcome outcomes[] = {
      {pending_module(), renamed(pending_module()), success, 0},
      {done_module(), done_module(), already_done, 124 + 2 * 5},
      {module_bytes(4096, "PS2FLAX"), module_bytes(4096, "PS2FLAX"), data_error,
       49 + 5},
  };
  Options options;
  options.closed_fds = c.closed;
  const bool stdout_closed =
      std::find(c.closed.begin(), c.closed.end(), 1) != c.closed.end();
  for (const Outcome &o : outcomes) {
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

TEST(Competition, FileLockedByAnotherProcess) {
  NOT_ON_WINDOWS("flock(1) locks are POSIX; sharing modes are tested instead");
  NOT_ON_DOS("flock(1) locks are POSIX, and DOS runs one program at a time");
  TempDir dir;
  write_file(kName, pending_module());
  const Child holder = spawn({"flock", "--no-fork", kName, "sleep", "60"});
  // Wait until the holder has the lock.
  const int probe = open(kName.c_str(), O_RDONLY);
  ASSERT_GE(probe, 0);
  bool held = false;
  for (int i = 0; i < 1000 && !held; ++i) {
    held = flock(probe, LOCK_EX | LOCK_NB) != 0;
    if (!held) {
      flock(probe, LOCK_UN);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  close(probe);
  ASSERT_TRUE(held) << "flock(1) never took the lock";
  const Result result = run({kName});
  kill(holder.pid, SIGTERM);
  finish(holder);
  expect_run(result, cannot_open(kName), 23 + 5);
  EXPECT_FILE(kName, pending_module());
}

#if OBJTWEAK_TARGET_WINDOWS
TEST(Competition, FileHeldOpenWithSharingDenied) {
  TempDir dir;
  write_file(kName, pending_module());
  std::vector<std::string> argv = command_line(OBJTWEAK_HOLDER);
  argv.push_back(kName);
  Child holder = spawn(argv);
  std::string said;
  char c = 0;
  while (said.find('\n') == std::string::npos &&
         read(holder.out_fd, &c, 1) == 1)
    said += c;
  ASSERT_EQ(said, "held\r\n") << "the holder never opened the file";
  const Result result = run({kName});
  kill(holder.pid, SIGKILL);
  finish(holder);
  expect_run(result, cannot_open(kName), 23 + 5);
  EXPECT_FILE(kName, pending_module());
}
#endif

} // namespace
} // namespace objtweak_test
