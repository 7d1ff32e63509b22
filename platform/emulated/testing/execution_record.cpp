/*
 * Appends each execution the machine reports to a list through a callback holding this object's
 * address, which the destructor replaces with an empty one.
 */
#include "platform/emulated/testing/execution_record.h"

#include "platform/emulated/machine.h"

namespace emulated::testing {

ExecutionRecord::ExecutionRecord(Machine& machine) : machine_(machine) {
  machine_.WatchExecutions([this](const std::string& path, const std::string& tail) {
    executions_.push_back({path, tail});
  });
}

ExecutionRecord::~ExecutionRecord() {
  machine_.WatchExecutions({});
}

}  // namespace emulated::testing
