// A file system over a folder that answers the first write made through it
// with a fault, as a disk, a network share or an emulator may: the suite
// runs the command on a module in it. Each file is opened for direct I/O,
// so every read and write the command makes reaches this program as made.
//
//   objtweak_short_write_fs FAULT FOLDER MOUNTPOINT
//
// FAULT, for the first write:
//   short   stores its first byte alone and says so; the next write fails
//   silent  stores it whole and fails
//   under   stores it whole and says one byte fewer was written
// Every later write is made as asked. It runs until it is sent SIGTERM,
// and then unmounts.
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum fault { fault_short, fault_silent, fault_under };

static enum fault chosen;
static const char *folder;
// Writes made so far through the mount.
static unsigned writes;

// The file in the folder that PATH, in the mount, names.
static int real_path(const char *path, char *out) {
  const int length = snprintf(out, PATH_MAX, "%s%s", folder, path);
  return length > 0 && length < PATH_MAX ? 0 : -ENAMETOOLONG;
}

static int fs_getattr(const char *path, struct stat *st,
                      struct fuse_file_info *fi) {
  (void)fi;
  char real[PATH_MAX];
  const int bad = real_path(path, real);
  if (bad != 0)
    return bad;
  return lstat(real, st) == 0 ? 0 : -errno;
}

static int fs_readdir(const char *path, void *buffer, fuse_fill_dir_t fill,
                      off_t offset, struct fuse_file_info *fi,
                      enum fuse_readdir_flags flags) {
  (void)offset;
  (void)fi;
  (void)flags;
  char real[PATH_MAX];
  const int bad = real_path(path, real);
  if (bad != 0)
    return bad;
  DIR *dir = opendir(real);
  if (dir == NULL)
    return -errno;
  for (struct dirent *entry = readdir(dir); entry != NULL; entry = readdir(dir))
    fill(buffer, entry->d_name, NULL, 0, 0);
  closedir(dir);
  return 0;
}

static int fs_open(const char *path, struct fuse_file_info *fi) {
  char real[PATH_MAX];
  const int bad = real_path(path, real);
  if (bad != 0)
    return bad;
  const int fd = open(real, fi->flags & ~(O_CREAT | O_EXCL | O_NONBLOCK));
  if (fd < 0)
    return -errno;
  fi->fh = (uint64_t)fd;
  fi->direct_io = 1;
  return 0;
}

static int fs_read(const char *path, char *buffer, size_t size, off_t offset,
                   struct fuse_file_info *fi) {
  (void)path;
  const ssize_t got = pread((int)fi->fh, buffer, size, offset);
  return got >= 0 ? (int)got : -errno;
}

static int store(struct fuse_file_info *fi, const char *bytes, size_t size,
                 off_t offset) {
  const ssize_t put = pwrite((int)fi->fh, bytes, size, offset);
  return put >= 0 ? (int)put : -errno;
}

static int fs_write(const char *path, const char *bytes, size_t size,
                    off_t offset, struct fuse_file_info *fi) {
  (void)path;
  const unsigned made = writes++;
  if (made == 0 && chosen == fault_short)
    return store(fi, bytes, size > 1 ? 1 : size, offset);
  if (made == 1 && chosen == fault_short)
    return -EIO;
  if (made > 0)
    return store(fi, bytes, size, offset);
  const int stored = store(fi, bytes, size, offset);
  if (stored <= 0)
    return stored;
  return chosen == fault_silent ? -EIO : stored - 1;
}

static int fs_fsync(const char *path, int data_only,
                    struct fuse_file_info *fi) {
  (void)path;
  const int done = data_only ? fdatasync((int)fi->fh) : fsync((int)fi->fh);
  return done == 0 ? 0 : -errno;
}

static int fs_release(const char *path, struct fuse_file_info *fi) {
  (void)path;
  close((int)fi->fh);
  return 0;
}

static const struct fuse_operations operations = {
    .getattr = fs_getattr,
    .readdir = fs_readdir,
    .open = fs_open,
    .read = fs_read,
    .write = fs_write,
    .fsync = fs_fsync,
    .release = fs_release,
};

int main(int argc, char **argv) {
  static const char *const names[] = {"short", "silent", "under"};
  int known = -1;
  const int count = (int)(sizeof names / sizeof names[0]);
  for (int i = 0; argc == 4 && i < count; ++i)
    known = strcmp(argv[1], names[i]) == 0 ? i : known;
  if (known < 0) {
    fputs("usage: objtweak_short_write_fs short|silent|under FOLDER "
          "MOUNTPOINT\n",
          stderr);
    return 2;
  }
  chosen = (enum fault)known;
  // The file system may serve from another working folder.
  folder = realpath(argv[2], NULL);
  if (folder == NULL) {
    perror(argv[2]);
    return 2;
  }
  // In the foreground, one request at a time, so the writes come in order.
  char *fuse_argv[] = {argv[0], "-f", "-s", argv[3], NULL};
  const int status = fuse_main(4, fuse_argv, &operations, NULL);
  free((void *)folder);
  return status;
}
