// Code that tools/check-dos-symbols must refuse: an object from operator new, which the MS-DOS
// build does not have (objects live in the run-time heap).
namespace probe {

struct Node {
  Node* next = nullptr;
};

Node* MakeNode() {
  return new Node;
}

}  // namespace probe
