/* The start-up of the web build. The page calls this with the file's name;
   main may wait for the browser part-way, so the page cannot take main's
   return itself, and the run ends here as a C start-up ends it. */
#include <stdlib.h>

int main(int argc, char **argv);
int objtweak_start(char *name);

int objtweak_start(char *name) {
  char program[] = "objtweak";
  char *argv[] = {program, name, NULL};
  exit(main(2, argv));
}
