#include "Road.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Optimize.h"
#include "core/FileAccess.h"

namespace vellicor::bench {

void OptimizeFile(const std::string& input, const std::string& output, RoadMode mode) {
  OptimizeOptions options;
  if (mode == RoadMode::Gcode) options.mode = Mode::GCode;
  const OptimizeResult result = Optimize(ReadFileBytes(input), options);
  if (result.rejected) throw std::runtime_error(input + ": " + result.rejected->message);
  if (mode == RoadMode::Gcode && !result.check->result.Same) {
    throw std::runtime_error(input + ": the check found the cut changed");
  }
  WriteFileAtomically(output, result.output);
}

void CopyLines(const std::string& input, const std::string& output) {
  std::FILE* in = std::fopen(input.c_str(), "rb");
  if (in == nullptr) throw std::runtime_error("cannot open " + input);
  std::fseek(in, 0, SEEK_END);
  std::string bytes(static_cast<std::size_t>(std::ftell(in)), '\0');
  std::rewind(in);
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
  std::fclose(in);
  if (got != bytes.size()) throw std::runtime_error("short read of " + input);

  std::FILE* out = std::fopen(output.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot create " + output);
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    const char* next = lf == nullptr ? end : static_cast<const char*>(lf) + 1;
    std::fwrite(p, 1, static_cast<std::size_t>(next - p), out);
    p = next;
  }
  const bool ok = std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
  if (std::fclose(out) != 0 || !ok) throw std::runtime_error("cannot write " + output);
}

}  // namespace vellicor::bench
