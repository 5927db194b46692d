// Runs a DOS program for the native suite, since DOSBox's own exit status is
// always 0: DOSRUN PROGRAM TAILFILE OUTFILE STATUSFILE [HANDLE...]
// The program gets TAILFILE's bytes as its command tail, verbatim (a batch
// file's shell would eat %, > and |), standard output in OUTFILE, and the
// listed handles closed. STATUSFILE then holds its exit status in decimal,
// or a word saying why there is none.
#include <dos.h>

// The INT 21h functions that only this helper calls.
namespace dos {
constexpr unsigned char kCreate = 0x3C;
constexpr unsigned char kForceDuplicate = 0x46;
constexpr unsigned char kExec = 0x4B;
constexpr unsigned char kReturnCode = 0x4D;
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
  for (int i = kFirstHandleArg; i < argc; ++i)
    close_handle(static_cast<unsigned short>(argv[i][0] - '0'));
  if (!exec(argv[1])) {
    write_status(status_file, "exec");
    return 1;
  }
  const int status = return_code();
  if (status < 0)
    write_status(status_file, "killed");
  else
    write_status(status_file, status);
  return 0;
}
