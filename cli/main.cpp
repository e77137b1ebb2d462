// vellicor-cli: optimizes a G-code program from the command line.

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "CliMessages.h"
#include "core/ExtendedPrecision.h"
#include "Run.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool StandardErrorIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  vellicor::EnsureExtendedPrecision();
#if defined(_WIN32)
  // G-code bytes pass unchanged: no CR LF translation on the standard streams.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::ios::sync_with_stdio(false);

  const std::vector<std::string> args(argv + 1, argv + argc);
  vellicor::cli::Console console;
  console.errIsTerminal = StandardErrorIsTerminal();
  try {
    return vellicor::cli::run(args, std::cin, std::cout, std::cerr, console);
  } catch (const std::exception& e) {
    // Out of memory, above all: said once, as every other failure is.
    std::cerr << vellicor::cli::messages::kProgram << ": " << e.what() << '\n';
    return 2;
  }
}
