// Runs a DOS program for the native suite, since DOSBox's own exit status is
// always 0: DOSRUN PROGRAM TAILFILE OUTFILE STATUSFILE [HANDLE...] [FAULT]
// The program gets TAILFILE's bytes as its command tail, verbatim (a batch
// file's shell would eat %, > and |), standard output in OUTFILE, and the
// listed handles closed. STATUSFILE then holds its exit status in decimal,
// or a word saying why there is none.
// FAULT, as FF:N:E, fails the program's Nth INT 21h call of function FFh
// (hex) as DOS fails one, with error code E (decimal) and the carry set; its
// other calls go to DOS. STATUSFILE says "unfailed" if that call never came.
#include <dos.h>

// The INT 21h functions that only this helper calls.
namespace dos {
constexpr unsigned char kCreate = 0x3C;
constexpr unsigned char kForceDuplicate = 0x46;
constexpr unsigned char kExec = 0x4B;
constexpr unsigned char kReturnCode = 0x4D;
constexpr unsigned char kSetVector = 0x25;
constexpr unsigned char kGetVector = 0x35;
constexpr unsigned char kReadOnly = 0x00;
} // namespace dos

namespace {

// AL 0: load and run.
constexpr unsigned short kExec = dos::kExec << 8;
constexpr unsigned short kStdout = 1;
constexpr unsigned kMaxTail = 126;
constexpr unsigned char kTailEnd = '\r';
constexpr unsigned kDecimal = 10;
constexpr int kFirstHandleArg = 5;

constexpr unsigned char kDosVector = 0x21;
constexpr unsigned kHex = 16;

struct __attribute__((packed)) CommandTail {
  unsigned char length;
  char text[kMaxTail + 1];
};

struct __attribute__((packed)) ParameterBlock {
  unsigned short environment; // 0: a copy of ours
  unsigned short tail_offset, tail_segment;
  unsigned short fcb1_offset, fcb1_segment;
  unsigned short fcb2_offset, fcb2_segment;
};

CommandTail tail;
ParameterBlock block;
// Drive 0 and a blank name: the FCBs DOS would build from an empty tail.
char blank_fcb[] = "\0           \0\0\0\0";
unsigned long saved_esp;
unsigned short saved_ss;

} // namespace

// What the hook reads through CS, since the program's calls come with its
// own DS: the function to fail, the calls of it still to pass before the
// one that fails (0 once failed, or with no fault), the error code, and
// DOS's own vector (offset, segment), to which every other call goes.
extern "C" {
unsigned char __dosrun_fault_function;
unsigned short __dosrun_fault_countdown;
unsigned short __dosrun_fault_error;
unsigned short __dosrun_dos_vector[2];
void __dosrun_hook();
}

// The carry is set in the flags that INT pushed, which IRET gives back.
__asm__(".text\n"
        "__dosrun_hook:\n"
        "\tcmpb %cs:__dosrun_fault_function, %ah\n"
        "\tjne 1f\n"
        "\tcmpw $0, %cs:__dosrun_fault_countdown\n"
        "\tje 1f\n"
        "\tdecw %cs:__dosrun_fault_countdown\n"
        "\tjne 1f\n"
        "\tmovw %cs:__dosrun_fault_error, %ax\n"
        "\tpushw %bp\n"
        "\tmovw %sp, %bp\n"
        "\torw $1, 6(%bp)\n"
        "\tpopw %bp\n"
        "\tiretw\n"
        "1:\n"
        "\tljmpw *%cs:__dosrun_dos_vector\n");

namespace {

bool close_handle(unsigned short handle) {
  union REGS r = {};
  r.h.ah = dos::kClose;
  r.x.bx = handle;
  return call_dos(r);
}

bool create(const char *name, unsigned short &handle) {
  union REGS r = {};
  r.h.ah = dos::kCreate;
  r.x.dx = FP_OFF(name);
  if (!call_dos(r))
    return false;
  handle = r.x.ax;
  return true;
}

bool read_tail(const char *name) {
  union REGS r = {};
  r.h.ah = dos::kOpen;
  r.h.al = dos::kReadOnly;
  r.x.dx = FP_OFF(name);
  if (!call_dos(r))
    return false;
  const unsigned short handle = r.x.ax;
  r = {};
  r.h.ah = dos::kRead;
  r.x.bx = handle;
  r.x.cx = kMaxTail + 1;
  r.x.dx = FP_OFF(tail.text);
  const bool read = call_dos(r);
  close_handle(handle);
  if (!read || r.x.ax > kMaxTail)
    return false;
  tail.length = static_cast<unsigned char>(r.x.ax);
  tail.text[r.x.ax] = static_cast<char>(kTailEnd);
  return true;
}

bool redirect_stdout(const char *name) {
  unsigned short handle = 0;
  if (!create(name, handle))
    return false;
  union REGS r = {};
  r.h.ah = dos::kForceDuplicate;
  r.x.bx = handle;
  r.x.cx = kStdout;
  return call_dos(r) && close_handle(handle);
}

unsigned short current_segment() {
  unsigned short segment = 0;
  __asm__("movw %%cs, %0" : "=r"(segment));
  return segment;
}

// DOS 2 keeps nothing but CS:IP across EXEC, so the stack and the segments
// are saved where CS can reach them. True if the program ran.
bool exec(const char *program) {
  const unsigned short segment = current_segment();
  block.tail_offset = FP_OFF(&tail);
  block.tail_segment = segment;
  block.fcb1_offset = block.fcb2_offset = FP_OFF(blank_fcb);
  block.fcb1_segment = block.fcb2_segment = segment;
  bool carry = false;
  unsigned short ax = kExec;
  unsigned short bx = FP_OFF(&block);
  unsigned short dx = FP_OFF(program);
  __asm__ volatile(
      "pushl %%ebp\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "movl %%esp, %%cs:%[esp_slot]\n\t"
      "movw %%ss, %%cs:%[ss_slot]\n\t"
      "int $0x21\n\t"
      "movw %%cs:%[ss_slot], %%ss\n\t"
      "movl %%cs:%[esp_slot], %%esp\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popl %%ebp"
      : "=@ccc"(carry), "+a"(ax), "+b"(bx),
        "+d"(dx), [esp_slot] "=m"(saved_esp), [ss_slot] "=m"(saved_ss)
      :
      : "ecx", "esi", "edi", "memory");
  return !carry;
}

// A digit's value, hex or decimal, or 16 for any other character.
unsigned digit_of(char c) {
  if (c >= '0' && c <= '9')
    return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F')
    return static_cast<unsigned>(c - 'A') + kDecimal;
  return kHex;
}

// Takes FF:N:E; false if FAULT is not one.
bool parse_fault(const char *fault) {
  unsigned values[3] = {};
  unsigned base = kHex;
  unsigned at = 0;
  for (const char *c = fault; *c != '\0'; ++c) {
    if (*c == ':' && at < 2) {
      ++at;
      base = kDecimal;
      continue;
    }
    const unsigned digit = digit_of(*c);
    if (digit >= base)
      return false;
    values[at] = values[at] * base + digit;
  }
  if (at != 2 || values[0] > 0xFF || values[1] == 0)
    return false;
  __dosrun_fault_function = static_cast<unsigned char>(values[0]);
  __dosrun_fault_countdown = static_cast<unsigned short>(values[1]);
  __dosrun_fault_error = static_cast<unsigned short>(values[2]);
  return true;
}

void hook_dos() {
  unsigned short offset = 0;
  unsigned short segment = 0;
  __asm__ volatile("pushw %%es\n\t"
                   "int $0x21\n\t"
                   "movw %%es, %%cx\n\t"
                   "popw %%es"
                   : "=b"(offset), "=c"(segment)
                   : "a"(dos::kGetVector << 8 | kDosVector)
                   : "memory");
  __dosrun_dos_vector[0] = offset;
  __dosrun_dos_vector[1] = segment;
  union REGS r = {};
  r.h.ah = dos::kSetVector;
  r.h.al = kDosVector;
  r.x.dx = FP_OFF(&__dosrun_hook);
  call_dos(r);
}

void unhook_dos() {
  __asm__ volatile("pushw %%ds\n\t"
                   "movw %%cx, %%ds\n\t"
                   "int $0x21\n\t"
                   "popw %%ds"
                   :
                   : "a"(dos::kSetVector << 8 | kDosVector),
                     "c"(__dosrun_dos_vector[1]), "d"(__dosrun_dos_vector[0])
                   : "memory");
}

// The exit status, or -1 if the program did not end by itself.
int return_code() {
  union REGS r = {};
  r.h.ah = dos::kReturnCode;
  call_dos(r);
  return r.h.ah == 0 ? r.h.al : -1;
}

void write_status(const char *name, const char *text) {
  unsigned short handle = 0;
  if (!create(name, handle))
    return;
  unsigned length = 0;
  while (text[length] != '\0')
    ++length;
  union REGS r = {};
  r.h.ah = dos::kWrite;
  r.x.bx = handle;
  r.x.cx = static_cast<unsigned short>(length);
  r.x.dx = FP_OFF(text);
  call_dos(r);
  close_handle(handle);
}

void write_status(const char *name, int status) {
  char digits[4];
  char *at = digits + sizeof digits;
  *--at = '\0';
  unsigned value = static_cast<unsigned>(status);
  do {
    *--at = static_cast<char>('0' + value % kDecimal);
    value /= kDecimal;
  } while (value != 0);
  write_status(name, at);
}

} // namespace

int main(int argc, char **argv) {
  if (argc < kFirstHandleArg)
    return 2;
  const char *status_file = argv[4];
  if (!read_tail(argv[2])) {
    write_status(status_file, "tail");
    return 1;
  }
  if (!redirect_stdout(argv[3])) {
    write_status(status_file, "stdout");
    return 1;
  }
  bool fault = false;
  for (int i = kFirstHandleArg; i < argc; ++i) {
    if (argv[i][0] != '\0' && argv[i][1] == '\0') {
      close_handle(static_cast<unsigned short>(argv[i][0] - '0'));
    } else if (!parse_fault(argv[i])) {
      write_status(status_file, "fault");
      return 1;
    } else {
      fault = true;
    }
  }
  if (fault)
    hook_dos();
  const bool ran = exec(argv[1]);
  if (fault)
    unhook_dos();
  if (!ran) {
    write_status(status_file, "exec");
    return 1;
  }
  const int status = return_code();
  if (fault && __dosrun_fault_countdown != 0)
    write_status(status_file, "unfailed");
  else if (status < 0)
    write_status(status_file, "killed");
  else
    write_status(status_file, status);
  return 0;
}
