// The form's list and its lookups, drawing, notices and hooks; the run is in form_run.cpp.
#include "controls/form_manager.h"

#include "input/char_class_table.h"
#include "runtime/heap.h"
#include "screen/beep.h"

namespace controls {

bool CancelPending = false;
bool HelpPending = false;

namespace {

// The defaults take the place of null: the hook methods call through the pointers without a test,
// so an owner must not assign null.
FormAction NoKeyAction(KeyCode&, uint8_t&, uint8_t&, int16_t&) {
  return ActionNone;
}

FormAction NoLeaveAction(int16_t&) {
  return ActionNone;
}

FormAction NoEnterAction(int16_t&, int16_t) {
  return ActionNone;
}

void BeepForHelp(int16_t) {
  screen::Beep();
}

}  // namespace

KeyCode UpperCaseKey(KeyCode key) {
  const input::CharClassTable& classes = *input::MainCharClasses;
  // The test guards the cast, which would cut a key above 255 to its low byte: 0x161 would become
  // 0x61.
  return classes.IsLower(key) ? classes.ToUpper(uint8_t(key)) : key;
}

FormManager::FormManager()
    : OnKey(NoKeyAction), OnLeave(NoLeaveAction), OnEnter(NoEnterAction), OnHelp(BeepForHelp) {}

void FormManager::FilterEvent(KeyCode&, uint8_t&, uint8_t&) {}

void FormManager::Help(int16_t id) {
  OnHelp(id);
}

// An override that does not call the base also keeps the event from OnKey.
FormAction FormManager::KeyHook(KeyCode& key, uint8_t& column, uint8_t& row, int16_t& id) {
  return OnKey(key, column, row, id);
}

FormAction FormManager::EnterHook(int16_t& id, int16_t previousId) {
  return OnEnter(id, previousId);
}

FormAction FormManager::LeaveHook(int16_t& id) {
  return OnLeave(id);
}

FormManager::~FormManager() {
  FormNode* node = first_;
  while (node != nullptr) {
    // Read before the node is released, since its link is gone afterwards.
    FormNode* next = node->next;
    runtime::Delete(node);
    node = next;
  }
}

void FormManager::Add(FieldItem& item) {
  FormNode* node = runtime::New<FormNode>();
  node->item = &item;
  if (first_ == nullptr) {
    first_ = focused_ = node;
    return;
  }
  FormNode* last = LastNode();
  last->next = node;
  node->previous = last;
}

FormNode* FormManager::LastNode() const {
  FormNode* node = first_;
  while (node != nullptr && node->next != nullptr)
    node = node->next;
  return node;
}

// Needs a focused node, so at least one item in the list. The focused node is tested last, after a
// full round: with nodes A, B, C and the focus on C, forward tries A, B, then C.
FormNode* FormManager::ActiveNeighbour(bool forward) const {
  FormNode* node = focused_;
  do {
    node = forward ? node->next : node->previous;
    if (node == nullptr) node = forward ? first_ : LastNode();
    if (node->item->IsActive()) return node;
  } while (node != focused_);
  return nullptr;
}

FormNode* FormManager::FindById(int16_t id) {
  for (FormNode* node = first_; node != nullptr; node = node->next) {
    if (node->item->Id() == id) return node;
  }
  return nullptr;
}

FormNode* FormManager::FindByHotKey(KeyCode key) {
  KeyCode wanted = UpperCaseKey(key);
  for (FormNode* node = first_; node != nullptr; node = node->next) {
    if (node->item->IsHotKey(wanted)) return node;
  }
  return nullptr;
}

FormNode* FormManager::FindAt(uint8_t column, uint8_t row) {
  for (FormNode* node = first_; node != nullptr; node = node->next) {
    if (node->item->HitTest(column, row)) return node;
  }
  return nullptr;
}

void FormManager::DrawAll() {
  for (FormNode* node = first_; node != nullptr; node = node->next) {
    FieldItem& item = *node->item;
    // Activity is tested first, so a focused item that has become inactive is drawn Inactive.
    DrawState state = !item.IsActive() ? Inactive : node == focused_ ? Focused : Normal;
    item.Draw(state);
    item.DrawLabel(state);
  }
}

// TakeNotice reads the notice without changing it, so it stays present for the whole round;
// each reply that an item fills in goes round from that item in turn.
void FormManager::Broadcast(Notice notice, FormNode* origin) {
  // The origin gets its own notice only through NoticeBack, last, even when it is alone in the
  // list. A reply finishes its round before this one goes on: with A, B, C and origin A, a reply
  // from B visits C and A and goes back to B, and only then does C see A's notice. The nesting
  // ends only when a round brings no reply.
  for (FormNode* node = origin->next ? origin->next : first_; node != origin;
       node = node->next ? node->next : first_) {
    // New for each item, so one item's reply is not sent again for the next.
    Notice reply;
    node->item->TakeNotice(notice, reply);
    if (reply.present != 0) Broadcast(reply, node);
  }
  origin->item->NoticeBack(notice);
}

}  // namespace controls
