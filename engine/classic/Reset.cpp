#include <utility>

#include "classic/Workspace.h"

namespace vellicor {

Workspace::Workspace() : Records(1) {}

void Workspace::ResetWorkspace() {
  Memo1.Clear();
  Edit1.Clear();
  Edit2.Clear();
  RichEdit1.Clear();
  memo4.Clear();

  StopFlag = 0;
  vez = 0;
  RecordCount = 0;
  BestId = 0;
  ActiveCount = 0;

  std::vector<TPathRecord>(1).swap(Records);
  firstUnflushed_ = 1;
  recycleFrom_ = 1;
}

void Workspace::Open(std::string_view bytes, const std::string& fileName) {
  Pane loaded;
  loaded.Load(bytes);
  ResetWorkspace();
  if (!fileName.empty()) Memo1.SetText(fileName + "\r\n");
  RichEdit1 = std::move(loaded);
}

void Workspace::Open(std::string&& bytes, const std::string& fileName) {
  Pane loaded;
  loaded.Load(std::move(bytes));
  ResetWorkspace();
  if (!fileName.empty()) Memo1.SetText(fileName + "\r\n");
  RichEdit1 = std::move(loaded);
}

std::int64_t Workspace::EmittedRecordCount() const {
  std::int64_t emitted = 0;
  for (std::int32_t k = 1; k <= RecordCount; ++k) {
    if (Records[static_cast<std::size_t>(k)].Id == 0) ++emitted;
  }
  return emitted;
}

}  // namespace vellicor
