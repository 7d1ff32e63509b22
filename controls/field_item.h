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

  // Fixed by the toolkit's design (controls/README.md): the twelve virtual operations, in this
  // order. True when the cell lies on the item's rectangle (corners included, compared signed) and
  // the item is active: how a form finds the target of a click.
  virtual bool HitTest(uint8_t column, uint8_t row);
  // Whether the item may hold the focus when a run starts; the base says no.
  virtual bool CanFocus();
  // Notices between items on ActionNotice: the focused item fills one in, every other item may
  // reply to it, and its sender sees it again at the end. The base does nothing in all three.
  virtual void GiveNotice(Notice& notice);
  virtual void TakeNotice(const Notice& notice, Notice& reply);
  virtual void NoticeBack(Notice& notice);
  // Whether the item claims the key; the base compares it with the hot key.
  virtual bool IsHotKey(KeyCode key);
  // Draw the label and the item itself in the state; the base draws nothing.
  virtual void DrawLabel(DrawState state);
  virtual void Draw(DrawState state);
  // The item receives the focus (or, when inactive, is aimed at) because of this key or click.
  virtual FormAction Select(KeyCode key, uint8_t column, uint8_t row) = 0;
  // An event for the focused item that the form did not take itself; the base ignores it.
  virtual FormAction HandleKey(KeyCode key, uint8_t column, uint8_t row);
  // Asked to give up the focus; false refuses and keeps it. The base draws Normal, then agrees.
  virtual bool Leave();
  // Releases what the item owns; a form never destroys its items.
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
  // HitTest over the rectangle widened to the left by `widen` columns.
  bool HitsWidened(int16_t widen, uint8_t column, uint8_t row) const;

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
