// gcc calls memcpy and memset on its own, so they are here even though the
// command never names them. Built with loop distribution off, or these
// loops would become calls to themselves.
#include <string.h>

extern "C" {

int memcmp(const void *a, const void *b, size_t size) {
  const unsigned char *x = static_cast<const unsigned char *>(a);
  const unsigned char *y = static_cast<const unsigned char *>(b);
  for (; size != 0; --size, ++x, ++y) {
    if (*x != *y)
      return *x < *y ? -1 : 1;
  }
  return 0;
}

size_t strlen(const char *text) {
  size_t length = 0;
  while (text[length] != '\0')
    ++length;
  return length;
}

void *memcpy(void *to, const void *from, size_t size) {
  unsigned char *d = static_cast<unsigned char *>(to);
  const unsigned char *s = static_cast<const unsigned char *>(from);
  while (size-- != 0)
    *d++ = *s++;
  return to;
}

void *memset(void *to, int value, size_t size) {
  unsigned char *d = static_cast<unsigned char *>(to);
  while (size-- != 0)
    *d++ = static_cast<unsigned char>(value);
  return to;
}
}
