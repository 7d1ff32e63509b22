// Every INT 21h 4B00h that the emulated DOS receives, found or not, in order: what a test checks
// of the programs the shell ran and what kelvorin-sim prints as its "--- exec" lines.
//
//   emulated::testing::ExecutionRecord record{pc};
//   ... the program runs C:\COMMAND.COM with "/C MIRAVELT.EXE A:" ...
//   record.Executions();  // {{"C:\\COMMAND.COM", " /C MIRAVELT.EXE A:"}, {"C:\\MIRAVELT.EXE",
//   ...}}
#pragma once

#include <string>
#include <vector>

namespace emulated {

class Machine;

namespace testing {

// One execution as the caller gave it: the path, and the text of the command tail.
struct Execution {
  std::string path;
  std::string tail;
};

// Watches the machine's executions from its construction to its end; it must not outlive the
// machine, and one at a time watches a machine.
class ExecutionRecord {
 public:
  explicit ExecutionRecord(Machine& machine);
  ~ExecutionRecord();
  ExecutionRecord(const ExecutionRecord&) = delete;
  ExecutionRecord& operator=(const ExecutionRecord&) = delete;

  const std::vector<Execution>& Executions() const { return executions_; }

 private:
  Machine& machine_;
  std::vector<Execution> executions_;
};

}  // namespace testing

}  // namespace emulated
