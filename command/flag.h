// The flag field check and rename.
#ifndef OBJTWEAK_FLAG_H
#define OBJTWEAK_FLAG_H

struct ModuleName;

// Renames the module file's flag field from pending to done, or reports why
// not and ends the process. Returns only after the rename reached the file.
void rename_flag(const ModuleName &name);

#endif
