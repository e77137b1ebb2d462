// make_drawing OUTPUT [MIB]: writes the benchmark drawing (100 MiB by default).

#include <cstdio>
#include <fstream>
#include <string>

#include "Drawing.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s OUTPUT [MIB]\n", argv[0]);
    return 2;
  }
  // The size is in MiB, and the shift turns it into bytes: 100 becomes 104,857,600.
  const std::size_t mib = argc == 3 ? std::stoul(argv[2]) : 100;
  std::ofstream out(argv[1], std::ios::binary);
  out << vellicor::bench::MakeDrawing(mib << 20);
  // Closing flushes the buffer, so a failed last write also shows in the check below.
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
