/*
 * Walks a module's bytes record by record and returns a phrase for the first breach of structure
 * it meets, or an empty string. Each record's length field gives the start of the next, so the
 * walk stops at the first fault. What the records contain is not interpreted.
 */
#include "omf.h"

#include <cstdio>

namespace objtweak_test {
namespace {

bool known_type(unsigned type) {
  switch (type) {
  case 0x80: // THEADR
  case 0x82: // LHEADR
  case 0x88: // COMENT
  case 0x8A: // MODEND
  case 0x8B:
  case 0x8C: // EXTDEF
  case 0x90: // PUBDEF
  case 0x91:
  case 0x94: // LINNUM
  case 0x95:
  case 0x96: // LNAMES
  case 0x98: // SEGDEF
  case 0x99:
  case 0x9A: // GRPDEF
  case 0x9C: // FIXUPP
  case 0x9D:
  case 0xA0: // LEDATA
  case 0xA1:
  case 0xA2: // LIDATA
  case 0xA3:
  case 0xB0: // COMDEF
  case 0xB2: // BAKPAT
  case 0xB3:
  case 0xB4: // LEXTDEF
  case 0xB5:
  case 0xB6: // LPUBDEF
  case 0xB7:
  case 0xB8: // LCOMDEF
  case 0xBC: // CEXTDEF
  case 0xC2: // COMDAT
  case 0xC3:
  case 0xC4: // LINSYM
  case 0xC5:
  case 0xC6: // ALIAS
  case 0xC8: // NBKPAT
  case 0xC9:
  case 0xCA: // LLNAMES
  case 0xCC: // VERNUM
  case 0xCE: // VENDEXT
    return true;
  default:
    return false;
  }
}

std::string fault(std::size_t at, unsigned type, const char *what) {
  char line[96];
  std::snprintf(line, sizeof line, "the record of type %02Xh at offset %zu ",
                type, at);
  return line + std::string(what);
}

} // namespace

std::string omf_faults(const std::string &bytes) {
  const auto byte = [&bytes](std::size_t at) {
    // Without the unsigned char step, bytes from 0x80 up would turn negative where char is signed
    // and spoil types, lengths and sums.
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]));
  };
  std::size_t at = 0;
  // Declared outside the loop because the last record's type is checked after it.
  unsigned type = 0;
  while (at < bytes.size()) {
    type = byte(at);
    if (!known_type(type))
      return fault(at, type, "has no record type of an object module");
    if (at == 0 && type != 0x80 && type != 0x82)
      return fault(at, type, "comes first, where a header record belongs");
    // Guards the length read below: a record at offset 10 needs bytes 10 to 12, so a 12-byte file
    // fails here.
    if (at + 3 > bytes.size())
      return fault(at, type, "ends before its length field does");
    const std::size_t length = byte(at + 1) | byte(at + 2) << 8;
    const std::size_t end = at + 3 + length;
    // With no length, end - 1 would fall on the length field instead of a checksum.
    if (length == 0)
      return fault(at, type, "has a length of 0, with no checksum byte");
    if (end > bytes.size())
      return fault(at, type,
                   ("is " + std::to_string(length) + " bytes long, past " +
                    std::to_string(bytes.size()) + ", the end of the file")
                       .c_str());
    unsigned sum = 0;
    for (std::size_t i = at; i < end; ++i)
      sum += byte(i);
    // Bytes 8A 02 00 00 74 sum to 256, so they pass.
    if (byte(end - 1) != 0 && sum % 256 != 0)
      return fault(at, type,
                   ("sums to " + std::to_string(sum % 256) +
                    " modulo 256 with its checksum byte, not 0")
                       .c_str());
    at = end;
  }
  // Tested before the module end, since type is still 0 when no record was read.
  if (bytes.empty())
    return "the module is empty";
  if (type != 0x8A && type != 0x8B) {
    char last[64];
    std::snprintf(last, sizeof last,
                  "the last record, of type %02Xh, is no module end", type);
    return last;
  }
  return "";
}

} // namespace objtweak_test
