// The base of every item that a form runs over: a screen rectangle, a hot key, an id, an active
// flag, and the twelve operations through which the form draws it, finds it by key or pointer
// cell, gives it the focus, feeds it events and takes the focus away again. The column and row
// given with a key are the pointer cell recorded with it.
#pragma once

#include <cstdint>

#include "controls/field_style.h"
#include "controls/form_action.h"
#include "controls/notice.h"
#include "input/key_code.h"

namespace controls {

using input::KeyCode;

class FieldItem {
 public:
  FieldItem() = default;  // rectangle, hot key and id 0, inactive
  FieldItem(const FieldItem&) = delete;
  FieldItem& operator=(const FieldItem&) = delete;

  // 1: the cell lies on the item (corners included, signed) and the item is active.
  virtual bool HitTest(uint8_t column, uint8_t row);
  // 2: the item may hold the focus when a run starts.
  virtual bool CanFocus();
  // 3 to 5: notices between items; no kind of this program exchanges them.
  virtual void GiveNotice(Notice& notice);
  virtual void TakeNotice(const Notice& notice, Notice& reply);
  virtual void NoticeBack(Notice& notice);
  // 6: the item claims the key.
  virtual bool IsHotKey(KeyCode key);
  // 7, 8.
  virtual void DrawLabel(DrawState state);
  virtual void Draw(DrawState state);
  // 9: the item receives the focus (or, inactive, is aimed at) because of this event.
  virtual FormAction Select(KeyCode key, uint8_t column, uint8_t row) = 0;
  // 10: the focused item handles an event.
  virtual FormAction HandleKey(KeyCode key, uint8_t column, uint8_t row);
  // 11: asked to give up the focus; false refuses.
  virtual bool Leave();
  // 12: Done.
  virtual ~FieldItem() = default;

  void SetHotKey(KeyCode key) { hotKey_ = key; }
  KeyCode HotKey() const { return hotKey_; }
  void SetId(int16_t id) { id_ = id; }
  int16_t Id() const { return id_; }
  bool IsActive() const { return active_; }

 protected:
  // One round of a control's own input loop, without a form: Select, the control and its label
  // drawn focused, then every event to HandleKey (Esc is ActionCancel) until `ends` holds for
  // the action; that action is the answer.
  FormAction AloneRound(bool (*ends)(FormAction action));

  // Each kind sets its rectangle and active flag in its own constructor.
  void SetRectangle(int8_t left, int8_t top, int8_t right, int8_t bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
  }
  void SetActive(bool active) { active_ = active; }

  int8_t left_ = 0;
  int8_t top_ = 0;
  int8_t right_ = 0;
  int8_t bottom_ = 0;

 private:
  KeyCode hotKey_ = 0;
  int16_t id_ = 0;
  bool active_ = false;
};

}  // namespace controls
