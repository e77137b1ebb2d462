#pragma once
// The working state of the reordering engine and its operations.
//
// A G-code line travels from the input pane (RichEdit1) either straight to
// the output pane (memo4) or into the record buffer pane (Memo3); a finished
// stroke's text travels from the record store to the output pane in greedy
// nearest-neighbour order of the strokes' start points. The panes are the
// working storage, and a front end shows them as they are.
//
// The commands read and write the fields below, which stay public so that a
// front end can bind them to its controls and tests can set up any state.
// A failed command (EConvertError from a number conversion) stops where it
// happened; nothing is rolled back.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExtendedReal.h"
#include "classic/LineField.h"
#include "classic/ClassicMessages.h"
#include "classic/Pane.h"
#include "classic/PathRecord.h"

namespace vellicor {

class Workspace {
 public:
  Workspace();

  // Panes.
  Pane RichEdit1;  // input: the lines not yet consumed; they leave from the top
  Pane Memo3;      // record buffer: the stroke being collected, later the summary
  Pane memo4;      // output
  Pane Memo1;      // file-name box: the loaded file's path on its first line

  // Single-line fields.
  LineField Edit1;                       // the current line as read
  LineField Edit2;                       // the current line, printable characters only
  LineField Edit3{messages::kInitialZUp};  // the Z-up text that opens a record

  // Key characters of the compacted line (empty past its end).
  std::string CmdChar, Digit1Char, Digit2Char, AxisChar;
  std::string ZField;  // its characters 5 to 10

  std::int32_t vez = 0;       // lines taken since the record opened; 0 = no record open
  std::int32_t StopFlag = 0;  // 1 after the G00 error, until the next reset
  Extended CurX = 0.0L, CurY = 0.0L;  // where the ordering measures from
  Extended BestDist = 0.0L;           // ordering: squared distance of the best so far
  std::int32_t BestId = 0;            // ordering: its slot; 0 = none yet
  std::int32_t ActiveCount = 0;       // live records counted by the last flush
  std::int32_t RecordCount = 0;       // slots handed out since the reset

  // The record store; Records[k] is slot k. Slot 0 does not exist and stays
  // unused. The store grows with every slot handed out.
  std::vector<TPathRecord> Records;

  // Called, with StopFlag already 1, when a rapid XY move is met while no
  // record is open. The window shows the "Hiba" box and returns when it is
  // closed. The engine itself shows nothing.
  std::function<void()> OnG00Error;

  // The commands: what a front calls, one per button of the window, and
  // Open for a file's bytes. Their steps are the private members.

  // Reset for a new file. Leaves alone the record buffer pane, the Z-up
  // field, the current position, BestDist and the key characters.
  void ResetWorkspace();

  // "Open": the file's bytes become the input pane (line ends as
  // Pane::Load reads them), after a reset; the file-name box shows fileName
  // and CR LF (nothing when fileName is empty). The bytes are loaded before
  // anything changes, so a std::bad_alloc leaves the workspace untouched.
  void Open(std::string_view bytes, const std::string& fileName = {});
  // The same without a copy, when the bytes have room to grow (Pane::Load).
  void Open(std::string&& bytes, const std::string& fileName = {});

  // "Step by step": takes the first input line, compacts and classifies it,
  // and hands it on. Some outcomes leave the line first in the input pane for
  // the next step.
  void LineStep();

  // Called during BatchRun now and then with the lines consumed so far and
  // the lines the input pane held when the run began.
  using Progress = std::function<void(std::size_t done, std::size_t total)>;

  // "Execute optimization": steps until the input pane is empty or StopFlag
  // is 1, then stores and flushes a record still open at the end of input.
  // progress, when given, is called every kStepsPerReport steps and once
  // after the last step (if any step was taken).
  void BatchRun(const Progress& progress = {});
  static constexpr std::size_t kStepsPerReport = std::size_t{1} << 16;

  // "Clear and finish": flushes a record still open, removes the empty lines
  // that follow emitted records, and writes the summary to the record buffer.
  void FinishOutput();

  bool RecordOpen() const { return vez != 0; }

  // The records emitted since the reset, over every flush.
  std::int64_t EmittedRecordCount() const;

  // Steps that the flush's tests and benchmarks drive directly, to build a
  // record store of any shape; no front calls them.
  void OpenSlot();
  void FlushRecords();

 private:
  // The steps of the line step.
  void DispatchG0();
  void PassLine();

  // Record collection.
  void HandleG00();
  void HandleG01();
  void BeginRecord();
  void HandleStartMove();
  void TakeLine();
  void ParseStartPoint();
  void StoreRecordText();

  // Ordering and emission of every live record.
  void OrderAndEmit();
  void EmitRecord();

  void StoreAndFlushOpenRecord();

  // Every slot below this one has been emitted: a flush emits all live
  // records, so the live ones are always the slots handed out since the last
  // flush, and the scans can start here instead of at slot 1.
  std::int32_t firstUnflushed_ = 1;

  // The lowest emitted slot whose text buffer has not been handed on yet:
  // an emitted text is never read again, and its buffer takes the text of a
  // record stored later (see StoreRecordText).
  std::int32_t recycleFrom_ = 1;
};

}  // namespace vellicor
