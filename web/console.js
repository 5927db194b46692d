// The browser has no console: whatever the command writes goes to the page,
// byte for byte. The command writes only to standard output.
mergeInto(LibraryManager.library, {
  fd_write: function (fd, iov, iovcnt, pnum) {
    var written = 0;
    for (var i = 0; i < iovcnt; i++) {
      var start = HEAPU32[(iov + i * 8) >> 2];
      var length = HEAPU32[(iov + i * 8 + 4) >> 2];
      Module.writeOutput(HEAPU8.slice(start, start + length));
      written += length;
    }
    HEAPU32[pnum >> 2] = written;
    return 0;
  },
});
