#include "runtime/runtime.h"

#include "platform/pc.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "runtime/key_read.h"
#include "runtime/vectors.h"

namespace runtime {

void Start() {
  StartHeap(pc::HeapMemory());
  console::Start();
  // The handlers go in after the save, so the saved table holds the vectors as they were before
  // the program and Terminate() takes the handlers away again.
  SaveVectors();
  StartKeyRead();
}

}  // namespace runtime
