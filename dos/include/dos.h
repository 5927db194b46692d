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

// Calls INT 21h with `r` in and out; false where DOS reported an error.
inline bool call_dos(union REGS &r) {
  intdos(&r, &r);
  return r.x.cflag == 0;
}

// The INT 21h functions (AH) the command and its start-up call, and the
// access mode of an open (AL).
namespace dos {
constexpr unsigned char kOpen = 0x3D;
constexpr unsigned char kClose = 0x3E;
constexpr unsigned char kRead = 0x3F;
constexpr unsigned char kWrite = 0x40;
constexpr unsigned char kSeek = 0x42;
constexpr unsigned char kAttributes = 0x43;
constexpr unsigned char kIoctl = 0x44;
constexpr unsigned char kExit = 0x4C;
constexpr unsigned char kCommit = 0x68;
constexpr unsigned char kReadWrite = 0x02;
} // namespace dos

// The offset of a near pointer: in the tiny model, its whole address.
#define FP_OFF(p)                                                              \
  (static_cast<unsigned short>(reinterpret_cast<__UINTPTR_TYPE__>(p)))

#endif
