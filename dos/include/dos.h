// Direct DOS calls (INT 21h), in the usual DOS C library form.
#ifndef OBJTWEAK_DOS_DOS_H
#define OBJTWEAK_DOS_DOS_H

struct WORDREGS {
  unsigned short ax, bx, cx, dx, si, di, cflag;
};
struct BYTEREGS {
  unsigned char al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
  WORDREGS x;
  BYTEREGS h;
};

// Calls INT 21h with the registers of `in` and stores them in `out`, with
// cflag set where DOS reported an error (the code is then in ax).
extern "C" int intdos(const union REGS *in, union REGS *out);

// The offset of a near pointer: in the tiny model, its whole address.
#define FP_OFF(p)                                                              \
  (static_cast<unsigned short>(reinterpret_cast<__UINTPTR_TYPE__>(p)))

#endif
