// What each kind of module file and argument leads to.
#include "expect.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/fs.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace objtweak_test {
namespace {

// The outcome cases of cases.tsv, which the page's and the DOS suites run
// too.
struct FieldCase {
  std::string label;
  std::string name;
  std::size_t size;
  std::string field;
  std::string outcome;
  int status;
};

void PrintTo(const FieldCase &c, std::ostream *os) { *os << c.label; }

std::vector<FieldCase> outcome_cases() {
  std::ifstream table(OBJTWEAK_CASES);
  if (!table)
    throw std::runtime_error("cannot read " OBJTWEAK_CASES);
  std::vector<FieldCase> cases;
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream row(line);
    FieldCase c;
    std::string name, size, field, status;
    if (!std::getline(row, c.label, '\t') || !std::getline(row, name, '\t') ||
        !std::getline(row, size, '\t') || !std::getline(row, field, '\t') ||
        !std::getline(row, c.outcome, '\t') || !std::getline(row, status))
      throw std::runtime_error("a row of " OBJTWEAK_CASES " lacks a column: " +
                               line);
    c.name = unescape(name);
    c.size = std::stoul(size);
    c.field = unescape(field);
    c.status = std::stoi(status);
    cases.push_back(c);
  }
  return cases;
}

MessageFor message_for(const std::string &outcome) {
  if (outcome == "renamed")
    return success;
  if (outcome == "done")
    return already_done;
  if (outcome == "data_error")
    return data_error;
  if (outcome == "cannot_read")
    return cannot_read;
  throw std::runtime_error("no outcome " + outcome);
}

// An 8.3 name of printable ASCII without blanks, as DOS and its command tail
// take it.
bool is_dos_name(const std::string &name) {
  const std::size_t dot = name.find('.');
  const std::size_t stem = dot == std::string::npos ? name.size() : dot;
  const std::size_t suffix =
      dot == std::string::npos ? 0 : name.size() - dot - 1;
  if (stem == 0 || stem > 8 || suffix > 3)
    return false;
  for (const char c : name) {
    if (c <= ' ' || c >= 0x7F)
      return false;
  }
  return name.find('.', stem + 1) == std::string::npos;
}

class FieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTest, PrintsOutcomeAndLeavesFileAsExpected) {
  const FieldCase &c = GetParam();
  if (!is_dos_name(c.name)) {
    NOT_ON_DOS("not an 8.3 name");
  }
  TempDir dir;
  const std::string bytes = module_bytes(c.size, c.field);
  write_file(c.name, bytes);
  const Result result = run({c.name});
  expect_run(result, message_for(c.outcome)(c.name), c.status);
  EXPECT_FILE(c.name, c.outcome == "renamed" ? renamed(bytes) : bytes);
}

INSTANTIATE_TEST_SUITE_P(States, FieldTest,
                         ::testing::ValuesIn(outcome_cases()),
                         label_of<FieldCase>);

TEST(Arguments, NoArgumentPrintsUsage) {
  TempDir dir;
  expect_run(run({}), usage_text(), 1);
}

TEST(Arguments, OnlyTheFirstIsUsed) {
  TempDir dir;
  write_file("first", pending_module());
  write_file("second", pending_module());
  expect_run(run({"first", "second", "third"}), success_text(), 0);
  EXPECT_FILE("first", renamed(pending_module()));
  EXPECT_FILE("second", pending_module());
}

TEST(Arguments, MissingFileCannotBeOpened) {
  TempDir dir;
  expect_run(run({"KLMOD.OBJ"}), cannot_open("KLMOD.OBJ"), 23 + 9);
}

TEST(Arguments, SecondRunIsRefused) {
  TempDir dir;
  write_file("m.obj", pending_module());
  expect_run(run({"m.obj"}), success_text(), 0);
  expect_run(run({"m.obj"}), already_done("m.obj"), 124 + 2 * 5);
  EXPECT_FILE("m.obj", renamed(pending_module()));
}

TEST(LargeFile, SparseFileOfSeveralGiB) {
  NOT_ON_DOS("files on FAT end below 4 GiB");
  TempDir dir;
  constexpr off_t kSize = 6LL << 30;
  const std::string head = module_bytes(4096, "PS2FLAG");
  write_file("big", head);
  ASSERT_EQ(truncate("big", kSize), 0);
  expect_run(run({"big"}), success_text(), 0);
  struct stat st {};
  ASSERT_EQ(stat("big", &st), 0);
  EXPECT_EQ(st.st_size, kSize);
  // Only the first block was ever written; the rest must still be a hole.
  EXPECT_LE(st.st_blocks * 512, 1 << 20);
  std::FILE *f = std::fopen("big", "rb");
  ASSERT_NE(f, nullptr);
  std::string got(head.size(), '\0');
  EXPECT_EQ(std::fread(&got[0], 1, got.size(), f), got.size());
  std::fclose(f);
  EXPECT_EQ(got, renamed(head));
}

// Names are data: printed whole and counted byte for byte, in UTF-8
// wherever the system's names are not plain bytes.
struct NameCase {
  const char *label;
  std::string name;
  // Why the case cannot arise there, where it can't.
  const char *not_on_windows;
  const char *not_on_dos;
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << c.label; }

class NameTest : public ::testing::TestWithParam<NameCase> {};

const char kNotAscii[] = "DOSBox maps host names through a code page";

std::string repeat(const std::string &text, std::size_t times) {
  std::string out;
  while (times-- > 0)
    out += text;
  return out;
}

// A failure's status: the message's length, low 8 bits, 0 read as 255.
int status_for(const std::string &message) {
  const int low = static_cast<int>(message.size() & 0xFF);
  return low != 0 ? low : 255;
}

TEST_P(NameTest, RenamedRefusedAndMissedUnderItsName) {
  if (GetParam().not_on_windows != nullptr) {
    NOT_ON_WINDOWS(GetParam().not_on_windows);
  }
  if (GetParam().not_on_dos != nullptr) {
    NOT_ON_DOS(GetParam().not_on_dos);
  }
  const std::string &name = GetParam().name;
  TempDir dir;
  write_file(name, pending_module());
  expect_run(run({name}), success_text(), 0);
  EXPECT_FILE(name, renamed(pending_module()));
  expect_run(run({name}), already_done(name), status_for(already_done(name)));
  EXPECT_FILE(name, renamed(pending_module()));
  ASSERT_EQ(std::remove(name.c_str()), 0);
  expect_run(run({name}), cannot_open(name), status_for(cannot_open(name)));
}

// A surrogate with no partner is printed as WTF-8, three bytes as for any
// other unit, since no Unicode encoding can hold it.
[[maybe_unused]] const bool kUnpairedSurrogate =
    windows_test("Names", "UnpairedSurrogateIsPrintedAsWtf8", __LINE__, [] {
      TempDir dir;
      write_file("objtweak.exe", read_file(executable()));
      std::vector<std::string> argv =
          command_line(helper("objtweak_surrogate.exe"));
      argv.push_back("objtweak.exe");
      const Result result = finish(spawn(argv));
      const std::string name = "s\xed\xa0\x80.obj";
      expect_run(result, cannot_open(name), 23 + static_cast<int>(name.size()));
    });

// Two names that a code page maps to one: only the one named is patched.
TEST(Names, NearNamesakeIsNeverPatched) {
  NOT_ON_DOS(kNotAscii);
  TempDir dir;
  write_file("caf\xc3\xa9.obj", pending_module());
  write_file("cafe.obj", pending_module());
  expect_run(run({"caf\xc3\xa9.obj"}), success_text(), 0);
  EXPECT_FILE("caf\xc3\xa9.obj", renamed(pending_module()));
  EXPECT_FILE("cafe.obj", pending_module());
}

// Windows drops the dots and blanks that end each part of a path, so that
// these names would open the namesake beside them. Elsewhere each is a name
// like any other; where it is no file, there is nothing to open.
struct RewriteCase {
  const char *label;
  std::string name;
  std::string namesake;
  bool a_file_on_linux;
};

void PrintTo(const RewriteCase &c, std::ostream *os) { *os << c.label; }

class RewriteTest : public ::testing::TestWithParam<RewriteCase> {};

void write_file_in_folders(const std::string &path, const std::string &bytes) {
  const std::filesystem::path folder =
      std::filesystem::path(path).parent_path();
  if (!folder.empty())
    std::filesystem::create_directories(folder);
  write_file(path, bytes);
}

TEST_P(RewriteTest, OnlyTheFileNamedIsEverOpened) {
  NOT_ON_DOS("DOS names end in neither a dot nor a blank");
  const RewriteCase &c = GetParam();
  TempDir dir;
  write_file_in_folders(c.namesake, pending_module());
  if (c.a_file_on_linux)
    write_file_in_folders(c.name, pending_module());
  const Result result = run({c.name});
  if (kWindowsTarget || !c.a_file_on_linux) {
    expect_run(result, cannot_open(c.name),
               23 + static_cast<int>(c.name.size()));
    if (c.a_file_on_linux) {
      EXPECT_FILE(c.name, pending_module());
    }
  } else {
    expect_run(result, success_text(), 0);
    EXPECT_FILE(c.name, renamed(pending_module()));
  }
  EXPECT_FILE(c.namesake, pending_module());
}

INSTANTIATE_TEST_SUITE_P(
    Names, RewriteTest,
    ::testing::Values(
        RewriteCase{"trailing_dot", "x.obj.", "x.obj", true},
        RewriteCase{"trailing_blank", "x.obj ", "x.obj", true},
        RewriteCase{"dots_and_blanks", "x.obj. . ", "x.obj", true},
        RewriteCase{"folder_trailing_dot", "d./x.obj", "d/x.obj", true},
        RewriteCase{"folder_trailing_blank", "d /x.obj", "d/x.obj", true},
        // On Linux a name with a backslash in it.
        RewriteCase{"step_after_name", "x.obj\\.", "x.obj", true},
        RewriteCase{"step_after_name_slash", "x.obj/.", "x.obj", false}),
    label_of<RewriteCase>);

// DOS cuts each part of a name to 8.3 without a word, so that a longer name
// would open the file of its cut beside it. Nowhere is there a file of the
// name given, so it is refused, and the namesake is never touched.
struct CutNameCase {
  const char *label;
  const char *name;
  const char *namesake;
};

void PrintTo(const CutNameCase &c, std::ostream *os) { *os << c.label; }

class CutNameTest : public ::testing::TestWithParam<CutNameCase> {};

TEST_P(CutNameTest, TheCutNamesakeIsNeverOpened) {
  const CutNameCase &c = GetParam();
  TempDir dir;
  write_file(c.namesake, pending_module());
  const std::string name = c.name;
  expect_run(run({name}), cannot_open(name),
             23 + static_cast<int>(name.size()));
  EXPECT_FILE(c.namesake, pending_module());
}

INSTANTIATE_TEST_SUITE_P(
    Names, CutNameTest,
    ::testing::Values(
        CutNameCase{"long_stem", "KLMODFILE1.OBJ", "KLMODFIL.OBJ"},
        CutNameCase{"long_extension", "KLMOD.OBJBAK", "KLMOD.OBJ"},
        CutNameCase{"long_stem_no_extension", "KLMODULE1", "KLMODULE"}),
    label_of<CutNameCase>);

// Behind \\?\ Windows takes a name as it is: the way to such a file.
[[maybe_unused]] const bool kVerbatimPath =
    windows_test("Names", "VerbatimPathOpensTheFileNamed", __LINE__, [] {
      TempDir dir;
      write_file("x.obj", pending_module());
      write_file("x.obj.", pending_module());
      // Wine's drive Z: is the root of the file system.
      std::string name = "\\\\?\\Z:" + dir.path() + "/x.obj.";
      std::replace(name.begin(), name.end(), '/', '\\');
      expect_run(run({name}), success_text(), 0);
      EXPECT_FILE("x.obj.", renamed(pending_module()));
      EXPECT_FILE("x.obj", pending_module());
    });

const char kNot83[] = "not an 8.3 name";
const std::string kZhe = "\xd0\xb6"; // Cyrillic zhe, 2 bytes of UTF-8

const NameCase kNameCases[] = {
    {"format_directives", "%s%n%x%%%999999d.obj", nullptr, kNot83},
    {"format_directives_8_3", "%s%n%x.%%d", nullptr, nullptr},
    {"line_breaks", "two\nlines\r\n.obj",
     "file names cannot hold control characters",
     "file names cannot hold control characters"},
    {"not_utf8", "\xff\xfe\x80\xc3(.obj",
     "names are UTF-16 text, which no bytes that are not UTF-8 can name",
     "DOSBox maps host names through a code page, not as bytes"},
    {"spaces_and_brackets", " [a] b .obj", nullptr,
     "the command tail is split at blanks, and names hold none"},
    {"long_path", name_of_length(4000), "paths are limited to 260 characters",
     "the command tail holds 126 bytes"},
    {"latin1", "caf\xc3\xa9.obj", nullptr, kNotAscii},
    {"latin1_brackets_directive", "\xc3\x85ngstr\xc3\xb6m [1] %s.OBJ", nullptr,
     kNotAscii},
    {"cyrillic", "\xd0\xbc\xd0\xbe\xd0\xb4\xd1\x83\xd0\xbb\xd1\x8c.obj",
     nullptr, kNotAscii},
    {"cjk", "\xe6\xa8\xa1\xe5\x9d\x97.obj", nullptr, kNotAscii},
    {"outside_bmp", "\xf0\x9f\x98\x80 x.obj", nullptr, kNotAscii},
    // 124 + 2 * 70 = 264: status 8. 124 + 2 * 66 = 256: status 255.
    {"utf8_status_wraps", repeat(kZhe, 33) + ".obj", nullptr, kNotAscii},
    {"utf8_status_255", repeat(kZhe, 31) + ".obj", nullptr, kNotAscii},
};

INSTANTIATE_TEST_SUITE_P(Names, NameTest, ::testing::ValuesIn(kNameCases),
                         label_of<NameCase>);

// Statuses past 255 keep their low 8 bits; a zero there becomes 255.
struct StatusCase {
  std::size_t name_length;
  bool exists; // a done module if it exists, else missing
  int status;
};

void PrintTo(const StatusCase &c, std::ostream *os) {
  *os << c.name_length << (c.exists ? " done" : " missing");
}

class StatusTest : public ::testing::TestWithParam<StatusCase> {};

// A blank goes before the name in the 126-byte command tail.
constexpr std::size_t kLongestDosName = 125;

TEST_P(StatusTest, LowEightBitsOfLength) {
  const StatusCase &c = GetParam();
  if (c.name_length > kLongestDosName) {
    NOT_ON_DOS("the command tail holds 126 bytes");
  }
  TempDir dir;
  const std::string name = name_of_length(c.name_length);
  if (c.exists)
    write_file(name, done_module());
  expect_run(run({name}), c.exists ? already_done(name) : cannot_open(name),
             c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Wrap, StatusTest,
    ::testing::Values(StatusCase{10, false, 33}, StatusCase{10, true, 144},
                      StatusCase{70, true, 8}, StatusCase{232, false, 255},
                      StatusCase{233, false, 255}, StatusCase{234, false, 1},
                      StatusCase{66, true, 255}, StatusCase{489, false, 255},
                      // Printed whole: 23 + 5000 = 5023, low 8 bits 159.
                      StatusCase{5000, false, 159}));

// Files that are not plain module files.
struct SpecialCase {
  const char *label;
  const char *name;
  int (*make)(const char *name); // null: the file is there already
  MessageFor message;
  int status;
  const char *only_on_linux; // why it is not on Windows and DOS, where not
};

void PrintTo(const SpecialCase &c, std::ostream *os) { *os << c.label; }

int make_directory(const char *name) { return mkdir(name, 0755); }
int make_pipe(const char *name) { return mkfifo(name, 0644); }

class SpecialFileTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialFileTest, IsRefusedWithItsMessage) {
  const SpecialCase &c = GetParam();
  if (c.only_on_linux != nullptr) {
    NOT_ON_WINDOWS(c.only_on_linux);
    NOT_ON_DOS(c.only_on_linux);
  }
  TempDir dir;
  if (c.make != nullptr) {
    ASSERT_EQ(c.make(c.name), 0) << "cannot make " << c.name;
  }
  expect_run(run({c.name}), c.message(c.name), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    SpecialFiles, SpecialFileTest,
    ::testing::Values(SpecialCase{"directory", "d.obj", make_directory,
                                  cannot_open, 23 + 5, nullptr},
                      SpecialCase{"named_pipe", "p.obj", make_pipe, seek_failed,
                                  19,
                                  "named pipes of the file system are POSIX"},
                      SpecialCase{"null_device", "/dev/null", nullptr,
                                  cannot_read, 22 + 9, "/dev/null is POSIX"}),
    label_of<SpecialCase>);

TEST(SpecialFiles, ReadOnlyFileCannotBeOpened) {
  NOT_ON_WINDOWS("wine takes the read-only attribute from Unix permissions, "
                 "which root overrides, and runs only as its prefix's owner");
  // Root may write anything, so root runs this as nobody, from a folder that
  // nobody can reach, with a copy of the executable (on DOS with the runner's
  // helper beside it). DOSBox takes the read-only attribute from the host's
  // permissions, and sees only its current folder, mapped as C:.
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const auto copy = [&dir](const std::string &from, const std::string &leaf) {
    const std::string to = dir.path() + "/" + leaf;
    write_file(to, read_file(from));
    return chmod(to.c_str(), 0755) == 0 ? to : std::string();
  };
  const std::string exe =
      copy(executable(), kDosTarget ? "OBJTWEAK.EXE" : "objtweak-copy");
  ASSERT_FALSE(exe.empty());
  if (kDosTarget) {
    const std::string built = executable();
    ASSERT_FALSE(
        copy(built.substr(0, built.rfind('/')) + "/DOSRUN.EXE", "DOSRUN.EXE")
            .empty());
  }
  const std::string name = kDosTarget ? "RO.OBJ" : dir.path() + "/ro.obj";
  write_file(name, pending_module());
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);

  std::vector<std::string> argv;
  if (geteuid() == 0)
    argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
            "--"};
  std::vector<std::string> command = command_line(exe);
  if (kDosTarget) {
    // nobody may not reach the checkout either: DOSBox's runner and the
    // session script it calls go beside the program too.
    const std::string runner = command.front();
    const std::string scripts = runner.substr(0, runner.rfind('/'));
    command.front() = copy(runner, "dosbox-run");
    ASSERT_FALSE(command.front().empty());
    ASSERT_FALSE(copy(scripts + "/dosbox-session", "dosbox-session").empty());
  }
  argv.insert(argv.end(), command.begin(), command.end());
  argv.push_back(name);
  expect_run(finish(spawn(argv)), cannot_open(name),
             (23 + static_cast<int>(name.size())) & 0xFF);
  EXPECT_FILE(name, pending_module());
}

// Sets or clears the immutable attribute, as chattr does.
bool set_immutable(const std::string &path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0)
    return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

// What root may not write is refused for root too.
TEST(SpecialFiles, ImmutableFileCannotBeOpenedEvenByRoot) {
  const std::string name = "i.obj";
  if (geteuid() != 0) {
    NOT_POSSIBLE_HERE("only root can mark a file immutable");
  }
  TempDir dir;
  write_file(name, pending_module());
  if (!set_immutable(name, true)) {
    NOT_POSSIBLE_HERE("the file system of " << dir.path()
                                            << " has no immutable attribute");
  }
  const Result result = run({name});
  set_immutable(name, false);
  expect_run(result, cannot_open(name), 23 + 5);
  EXPECT_FILE(name, pending_module());
}

} // namespace
} // namespace objtweak_test
