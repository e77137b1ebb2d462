// libFuzzer target: arbitrary bytes go through the engine's entry point
// (Optimize.h), or, to press "Clear and finish" in the middle of a file as a
// user may, through the classic commands one by one. Under AddressSanitizer and
// UndefinedBehaviorSanitizer any crash, memory fault or undefined behaviour
// is a finding; so is an exception other than a bad number, and so is a run
// that raised no error but lost, duplicated or altered a line.
//
// Input layout: a first byte below 8 chooses the Z-up text and is not part
// of the program. A first byte from 8 to 15 chooses the Z-up text as byte
// minus 8, and the next byte k has "Clear and finish" pressed once after k
// steps, in the middle of the file, as a user may. Any other first byte
// starts the program, with the usual Z-up text. So every program can be
// expressed, and the seed files of plain G-code need no prefix.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "LinesKept.h"
#include "Optimize.h"
#include "classic/Workspace.h"
#include "core/Errors.h"

namespace {

// Texts that make different lines Z-up lines: the usual one, an empty field
// (every short G00 line opens a record), shorter and one-character texts,
// and one too long ever to match.
constexpr std::array<std::string_view, 8> kZUpTexts = {
    "2.5400", "", "2.54", "5", "0", "2.54000", "-1.5", "X1"};

struct Case {
  std::string_view zUp;
  std::string_view program;
  std::optional<std::size_t> finishAfterSteps;
};

Case Split(std::string_view bytes) {
  constexpr std::size_t kTexts = kZUpTexts.size();
  const std::size_t first = bytes.empty() ? kTexts * 2 : static_cast<unsigned char>(bytes[0]);
  if (first < kTexts) return {kZUpTexts[first], bytes.substr(1), std::nullopt};
  if (first < kTexts * 2 && bytes.size() >= 2) {
    return {kZUpTexts[first - kTexts], bytes.substr(2), static_cast<unsigned char>(bytes[1])};
  }
  return {kZUpTexts[0], bytes, std::nullopt};
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "engine fuzzer: %s\n", what);
  std::abort();
}

// Open, "Step by step" k times (fewer if the run would have stopped),
// "Clear and finish", "Execute optimization" and "Clear and finish" again.
// Returns the output, or nothing when a line was rejected.
std::optional<std::string> FinishAfterSteps(const Case& input) {
  vellicor::Workspace ws;
  ws.Edit3.SetText(input.zUp);
  ws.Open(input.program);
  bool badNumber = false;
  try {
    for (std::size_t i = 0; i < *input.finishAfterSteps && !ws.RichEdit1.Empty() && ws.StopFlag != 1;
         ++i) {
      ws.LineStep();
    }
    ws.FinishOutput();
    ws.BatchRun();
  } catch (const vellicor::EConvertError&) {
    badNumber = true;  // the user sees the message; the run ends there
  }
  // Clear and finish is still there to press after a failed run.
  ws.FinishOutput();
  if (badNumber || ws.StopFlag == 1) return std::nullopt;
  if (!ws.RichEdit1.Empty()) Fail("the run ended with input left and no error");
  return std::string(ws.memo4.Text());
}

std::optional<std::string> WholeRun(const Case& input) {
  vellicor::OptimizeOptions options;
  options.classic.zUp = input.zUp;
  vellicor::OptimizeResult result = vellicor::Optimize(input.program, options);
  if (result.rejected) {
    if (!result.output.empty()) Fail("a rejected run left output to save");
    return std::nullopt;
  }
  return std::move(result.output);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Case input = Split(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::optional<std::string> output =
      input.finishAfterSteps ? FinishAfterSteps(input) : WholeRun(input);
  if (output && !vellicor::testing::EveryLineKept(input.program, *output)) {
    Fail("the output's non-empty lines differ from the input's");
  }
  return 0;
}
