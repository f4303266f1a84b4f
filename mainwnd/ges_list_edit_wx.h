// The tag list's in-place editing: three editors over the value cell (an edit box, a
// drop-down list, a date picker beside a time picker), opened by a slow second click
// on a selected row or by F2, and written back when the editor loses the focus or the
// list is scrolled. What each row opens and how the value becomes bytes are the edit
// rules' (engine/edit_rules.h), reached through the photo document; this class places
// the controls and watches the focus.
#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include "mainwnd/slow_click.h"
#include "engine/edit_rules.h"

class CGesList;
class CMyCombo;
class CMyEdit;
class CDateSetDlg;
class wxListEvent;
class wxWindow;
class wxPoint;

// An event handler of its own, so that every binding and deferred call ends with it:
// the list deletes it (and its editors) before the list's own windows go.
class CGesListEdit : public wxEvtHandler {
 public:
  // Makes the (hidden) editors as children of the list and binds the list's events.
  explicit CGesListEdit(CGesList& list);
  ~CGesListEdit() override;

  bool IsOpen() const { return m_nEditItem >= 0; }
  // Closes the open editor, writing its value when bCommit. True when one was open.
  bool End(bool bCommit);

 private:
  wxWindow* OpenEditor() const;
  void OnBeginLabelEdit(wxListEvent& event);
  void OnRowsLeftDown(wxMouseEvent& e);
  void OnRowsLeftUp(wxMouseEvent& e);
  void OnRowsDoubleClick(wxMouseEvent& e);
  void OnRowsKeyDown(wxKeyEvent& e);
  void OnSlowClickTimer(wxTimerEvent& e);
  void BindKillFocusDeep(wxWindow* w);
  void OnKillFocus(wxFocusEvent& e);
  void OnComboDropDown(wxCommandEvent& e);
  void OnComboCloseUp(wxCommandEvent& e);
  void OnWheel(wxMouseEvent& e);
  void OnScroll(wxScrollWinEvent& e);
  void OnEditorKillFocus(wxWindow* pNext);
  long ValueCellUnderMouse() const;
  void BeginEditAt(long i, bool bKeyboard = false);
  int EditorHeight() const;
  void OpenEditorAt(int i, const wxPoint& pt);
  void Commit();

  CGesList& m_list;
  CMyCombo* m_Combo = nullptr;
  CMyEdit* m_Edit = nullptr;
  CDateSetDlg* m_DateDlg = nullptr;
  int m_nEditItem = -1;  // the row whose editor is open, -1 when none is
  int m_nEditKind = 0;   // kEditorText, kEditorChoice or kEditorDate
  int m_nEditIfd = -1;    // the entry the open editor edits
  int m_nEditEntry = -1;
  EditorSetup m_setup;  // what the open editor started with
  // The drop-down's list part is open: it is a popup of the toolkit's own, so the focus
  // leaves our windows while the user picks from it.
  bool m_bComboDropped = false;
  int m_nDropSelection = -1;  // the drop-down's item when its list part opened
  // The list raises begin-label-edit only for clicks on the first column: the slow
  // second click on the value cell of a selected row is recognised here.
  CSlowClick m_slowClick;
  wxTimer m_timer;
};
