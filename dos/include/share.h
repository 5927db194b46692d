// Sharing modes for _fsopen, as DOS's open (AH=3Dh) takes them in AL.
#ifndef OBJTWEAK_DOS_SHARE_H
#define OBJTWEAK_DOS_SHARE_H

#define _SH_DENYRW 0x10

#endif
