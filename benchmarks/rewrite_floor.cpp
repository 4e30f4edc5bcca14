// The floor of benchmarks/command_line.sh at a large file: a process that does
// only what ini_benchmark counts as the bare cost of a rewrite (the file read
// whole, every line respaced) and then writes the bytes back over the file,
// with a plain truncating write: no toolkit, no document, no safe writer.
// Usage: rewrite_floor FILE              rewrites FILE
//        rewrite_floor --make FILE BYTES  writes a game-shaped configuration file of about BYTES

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "floor.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--make") {
    floor_bench::WriteGameConfig(argv[2], std::strtoull(argv[3], nullptr, 10), true);
    return 0;
  }
  if (argc != 2) {
    std::fputs("usage: rewrite_floor FILE | rewrite_floor --make FILE BYTES\n", stderr);
    return 2;
  }
  const std::string out = floor_bench::Floor(argv[1]);
  const int fd = open(argv[1], O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return 1;
  for (std::size_t done = 0; done < out.size();) {
    const ssize_t wrote = write(fd, out.data() + done, out.size() - done);
    if (wrote <= 0) return 1;
    done += static_cast<std::size_t>(wrote);
  }
  return close(fd) == 0 ? 0 : 1;
}
