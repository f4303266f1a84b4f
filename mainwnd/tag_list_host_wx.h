// What the tag list, its editors and its gesture tracker need of the window around
// them, and no more: the list shows the document's rows and edits through the
// document; the gestures' feedback and actions and the list's menu are the host's.
#pragma once

#include <string>

#include <wx/gdicmn.h>

#include "mainwnd/gesture.h"

class CTagListHost {
 public:
  virtual ~CTagListHost() = default;
  // Gesture feedback: the strokes so far and the action they would run.
  virtual void SetGestureStatus(const std::string& strArrows, const std::string& strAction) = 0;
  // Runs the command of a finished gesture (the scrolls are the list's own).
  virtual void RunGestureCommand(GestureAction action) = 0;
  // A plain right click on the list at ptScreen: the list's context menu.
  virtual void ShowListMenu(const wxPoint& ptScreen) = 0;
};
