// Must not compile: the DOS printf prints its argument whatever the format,
// so a format of another kind would print wrong text.
#include <stdio.h>

int main() { return printf("%d", "1"); }
