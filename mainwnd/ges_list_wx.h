// CGesList: the virtual tag list of the main window. It keeps only an item count; the
// texts come from the window's row tables, heading rows are drawn yellow on green. The
// value editors over its value column live in ges_list_edit_wx.cpp.
#pragma once

#include <vector>

#include <wx/listctrl.h>

class CTagmiraDlg;
class CGesListEdit;
class CGesTracker;

class CGesList : public wxListCtrl {
 public:
  CGesList(CTagmiraDlg* pOwner, wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size);
  ~CGesList() override;

  wxString OnGetItemText(long nItem, long nColumn) const override;
  wxItemAttr* OnGetItemAttr(long nItem) const override;

  CTagmiraDlg* GetOwnerDlg() const { return m_pOwner; }
  // Rows selected now, ascending.
  std::vector<int> GetSelectedRows() const;

  // Ends an open value editor, if any (keeping its value when bCommit). True when one was open.
  bool EndValueEditor(bool bCommit);
  // True while a value editor is open (no gesture starts then).
  bool IsValueEditorOpen() const;
  CGesTracker* GetGestureTracker() const { return m_pTrack; }

 private:
  CTagmiraDlg* m_pOwner;
  mutable wxItemAttr m_attrHeading;
  CGesListEdit* m_pEdit = nullptr;  // the editors and their state (ges_list_edit_wx.cpp)
  CGesTracker* m_pTrack = nullptr;  // the mouse gestures (ges_track_wx.cpp)
};
