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

}  // namespace vellicor
