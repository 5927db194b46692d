#include <dos.h>

extern "C" int intdos(const union REGS *in, union REGS *out) {
  unsigned short ax = in->x.ax, bx = in->x.bx, cx = in->x.cx, dx = in->x.dx;
  unsigned short si = in->x.si, di = in->x.di;
  bool carry = false;
  __asm__ volatile("int $0x21"
                   : "=@ccc"(carry), "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx),
                     "+S"(si), "+D"(di)
                   :
                   : "memory");
  out->x.ax = ax;
  out->x.bx = bx;
  out->x.cx = cx;
  out->x.dx = dx;
  out->x.si = si;
  out->x.di = di;
  out->x.cflag = carry ? 1 : 0;
  return ax;
}
