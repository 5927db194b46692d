// The record structure of an object module, as a linker checks it.
#ifndef OBJTWEAK_TESTS_OMF_H
#define OBJTWEAK_TESTS_OMF_H

#include <string>

namespace objtweak_test {

// Where BYTES fails to be a whole module, or "" where it is one: records
// from the first byte to the last, a header record first and a module end
// last, each a known type byte, a 16-bit little-endian length that ends
// within the file, and a checksum byte that makes the record's bytes sum
// to 0 modulo 256, or 0 where the writer left the sum out.
std::string omf_faults(const std::string &bytes);

} // namespace objtweak_test

#endif
