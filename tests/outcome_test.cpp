// What each kind of module file and argument leads to.
#include "expect.h"

#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace objtweak_test {
namespace {

struct FieldCase {
  const char *label;
  std::string bytes;
  MessageFor message;
  int status_base; // the status is this plus per_name times the name length
  int per_name;
  bool renames;
};

void PrintTo(const FieldCase &c, std::ostream *os) { *os << c.label; }

class FieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTest, PrintsOutcomeAndLeavesFileAsExpected) {
  const FieldCase &c = GetParam();
  TempDir dir;
  const std::string name = "KLMOD.OBJ";
  write_file(name, c.bytes);
  const Result result = run({name});
  const int n = static_cast<int>(name.size());
  expect_run(result, c.message(name), c.status_base + c.per_name * n);
  EXPECT_FILE(name, c.renames ? renamed(c.bytes) : c.bytes);
}

const FieldCase kFieldCases[] = {
    {"pending", pending_module(), success, 0, 0, true},
    {"pending_exact_length", module_bytes(2982, "PS2FLAG"), success, 0, 0,
     true},
    {"done", done_module(), already_done, 124, 2, false},
    {"done_exact_length", module_bytes(2982, "PS2FLBF"), already_done, 124, 2,
     false},
    {"lower_case", module_bytes(4096, "ps2flag"), data_error, 49, 1, false},
    {"last_char_differs", module_bytes(4096, "PS2FLAH"), data_error, 49, 1,
     false},
    {"half_renamed", module_bytes(4096, "PS2FLBG"), data_error, 49, 1, false},
    {"zero_rename_bytes", module_bytes(4096, std::string("PS2FL\0\0", 7)),
     data_error, 49, 1, false},
    {"zero_inside", module_bytes(4096, std::string("PS\0FLAG", 7)), data_error,
     49, 1, false},
    {"field_one_early", module_bytes(4096, "XPS2FLAG"), data_error, 49, 1,
     false},
    {"empty", "", cannot_read, 22, 1, false},
    {"ends_before_field", module_bytes(2975, ""), cannot_read, 22, 1, false},
    {"ends_one_short", module_bytes(2981, "PS2FLAG"), cannot_read, 22, 1,
     false},
};

INSTANTIATE_TEST_SUITE_P(States, FieldTest, ::testing::ValuesIn(kFieldCases),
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
  if (GetParam().not_on_windows != nullptr)
    NOT_ON_WINDOWS(GetParam().not_on_windows);
  if (GetParam().not_on_dos != nullptr)
    NOT_ON_DOS(GetParam().not_on_dos);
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

#ifdef OBJTWEAK_TEST_TARGET_windows
// A surrogate with no partner is printed as WTF-8, three bytes as for any
// other unit, since no Unicode encoding can hold it.
TEST(Names, UnpairedSurrogateIsPrintedAsWtf8) {
  TempDir dir;
  write_file("objtweak.exe", read_file(executable()));
  std::vector<std::string> argv = command_line(OBJTWEAK_SURROGATE);
  argv.push_back("objtweak.exe");
  const Result result = finish(spawn(argv));
  const std::string name = "s\xed\xa0\x80.obj";
  expect_run(result, cannot_open(name), 23 + static_cast<int>(name.size()));
}
#endif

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

TEST(Names, OverlongNameIsPrintedWhole) {
  NOT_ON_DOS("the command tail holds 126 bytes");
  TempDir dir;
  const std::string name = name_of_length(5000);
  // 23 + 5000 = 5023, whose low 8 bits are 159.
  expect_run(run({name}), cannot_open(name), 159);
}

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
  if (c.name_length > kLongestDosName)
    NOT_ON_DOS("the command tail holds 126 bytes");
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
                      StatusCase{66, true, 255}, StatusCase{489, false, 255}));

// Files that are not plain module files.
TEST(SpecialFiles, DirectoryCannotBeOpened) {
  TempDir dir;
  ASSERT_EQ(mkdir("d.obj", 0755), 0);
  expect_run(run({"d.obj"}), cannot_open("d.obj"), 23 + 5);
}

TEST(SpecialFiles, NamedPipeCannotBePositioned) {
  ONLY_ON_LINUX("named pipes of the file system are POSIX");
  TempDir dir;
  ASSERT_EQ(mkfifo("p.obj", 0644), 0);
  expect_run(run({"p.obj"}), seek_failed("p.obj"), 19);
}

TEST(SpecialFiles, NullDeviceHasNoField) {
  ONLY_ON_LINUX("/dev/null is POSIX");
  TempDir dir;
  expect_run(run({"/dev/null"}), cannot_read("/dev/null"), 22 + 9);
}

TEST(SpecialFiles, ReadOnlyFileCannotBeOpened) {
  NOT_ON_WINDOWS("wine takes the read-only attribute from Unix permissions, "
                 "which root overrides, and runs only as its prefix's owner");
  NOT_ON_DOS("DOSBox takes the read-only attribute from host permissions, "
             "which root overrides, and sees only the folder mapped as C:");
  // Root may write anything, so root runs this as nobody, from a folder that
  // nobody can reach, with a copy of the executable.
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const std::string exe = dir.path() + "/objtweak-copy";
  write_file(exe, read_file(executable()));
  ASSERT_EQ(chmod(exe.c_str(), 0755), 0);
  const std::string name = dir.path() + "/ro.obj";
  write_file(name, pending_module());
  ASSERT_EQ(chmod(name.c_str(), 0444), 0);

  std::vector<std::string> argv;
  if (geteuid() == 0)
    argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
            "--"};
  const std::vector<std::string> command = command_line(exe);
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
  if (geteuid() != 0)
    GTEST_SKIP() << "not possible on this machine: only root can mark a file "
                    "immutable";
  TempDir dir;
  write_file(name, pending_module());
  if (!set_immutable(name, true))
    GTEST_SKIP() << "not possible on this machine: the file system of "
                 << dir.path() << " has no immutable attribute";
  const Result result = run({name});
  set_immutable(name, false);
  expect_run(result, cannot_open(name), 23 + 5);
  EXPECT_FILE(name, pending_module());
}

} // namespace
} // namespace objtweak_test
