// Start-up: zero the BSS, run constructors, split the command tail into
// arguments at blanks, call main and end with its status.
#include "dos_internal.h"

extern "C" {
extern unsigned char __bss_start[], __bss_end[];
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
// PSP offset 0x80: the tail's length, its bytes, then CR.
extern const unsigned char __psp_command_tail[];

int __dos_setup();
extern char *__dos_argv[];
}

namespace {

constexpr int kTailCapacity = 128;
// 127 tail bytes hold at most 64 words.
constexpr int kMaxArgs = 64;

char tail[kTailCapacity];
// DOS before 3.0 does not pass the program's name, and the command never
// needs it.
char no_program_name[] = "";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

int split_tail() {
  const int length = __psp_command_tail[0] < kTailCapacity - 1
                         ? __psp_command_tail[0]
                         : kTailCapacity - 1;
  for (int i = 0; i < length; ++i)
    tail[i] = static_cast<char>(__psp_command_tail[1 + i]);
  int argc = 0;
  __dos_argv[argc++] = no_program_name;
  for (int i = 0; i < length && argc <= kMaxArgs;) {
    while (i < length && is_blank(tail[i]))
      tail[i++] = '\0';
    if (i == length)
      break;
    __dos_argv[argc++] = &tail[i];
    while (i < length && !is_blank(tail[i]))
      ++i;
  }
  return argc;
}

} // namespace

extern "C" {

char *__dos_argv[kMaxArgs + 2];

// DOS does not zero the BSS; nothing may be read from it before this.
int __dos_setup() {
  for (unsigned char *p = __bss_start; p != __bss_end; ++p)
    *p = 0;
  for (void (**f)() = __init_array_start; f != __init_array_end; ++f)
    (*f)();
  return split_tail();
}

void __dos_exit(int status) {
  __dos_flush_stdout();
  _Exit(status);
}

void _Exit(int status) {
  union REGS r;
  r.h.ah = dos::kExit;
  r.h.al = static_cast<unsigned char>(status);
  intdos(&r, &r);
  __builtin_unreachable();
}
}

// -m16 code addresses the stack through all of ESP, whose upper half DOS
// leaves undefined, so ESP is set whole before any compiled code runs.
//
// DOS ends a program that meets Ctrl-C, or whose critical error the user
// answers with Abort, with return code 0, which would read as success. So
// Ctrl-C ends it with 255 instead, and a critical error fails the call that
// met it, which the program then reports. DOS puts both vectors back when
// the program ends.
__asm__(".section .text.dos_entry,\"ax\",@progbits\n"
        ".globl _start\n"
        "_start:\n"
        "\tmovl $__stack_top, %esp\n"
        "\tcld\n"
        "\tmovw $0x2523, %ax\n"
        "\tmovw $__dos_on_break, %dx\n"
        "\tint $0x21\n"
        "\tmovw $0x2524, %ax\n"
        "\tmovw $__dos_on_critical_error, %dx\n"
        "\tint $0x21\n"
        "\tcalll __dos_setup\n"
        "\tpushl $__dos_argv\n"
        "\tpushl %eax\n"
        "\tcalll main\n"
        "\tpushl %eax\n"
        "\tcalll __dos_exit\n"
        "__dos_on_break:\n"
        "\tmovw $0x4CFF, %ax\n"
        "\tint $0x21\n"
        "__dos_on_critical_error:\n"
        "\tmovb $3, %al\n"
        "\tiretw\n");
