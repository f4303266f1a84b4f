// CGesList: the virtual tag list of the main window. It keeps only an item count; the
// texts are the photo document's rows, heading rows are drawn yellow on green, and it
// follows the document as one of its observers. The value editors over its value
// column live in ges_list_edit_wx.cpp, the gestures in ges_track_wx.cpp.
#pragma once

#include <vector>

#include <wx/listctrl.h>

#include "document/doc_observer.h"

class CGesListEdit;
class CGesTracker;
class CPhotoDocument;
class CTagListHost;

class CGesList : public wxListCtrl, public CDocObserver {
 public:
  CGesList(CPhotoDocument& doc, CTagListHost& host, wxWindow* pParent, wxWindowID id, const wxPoint& pos,
           const wxSize& size);
  ~CGesList() override;

  wxString OnGetItemText(long nItem, long nColumn) const override;
  wxItemAttr* OnGetItemAttr(long nItem) const override;
  // Another photo (or none): an open editor goes without writing; new or changed
  // rows: the count and the texts follow.
  void OnDocChanged(const CPhotoDocument& doc, unsigned nChanges) override;

  CPhotoDocument& Document() const { return m_doc; }
  CTagListHost& Host() const { return m_host; }
  // Rows selected now, ascending.
  std::vector<int> GetSelectedRows() const;

  // Ends an open value editor, if any (keeping its value when bCommit). True when one was open.
  bool EndValueEditor(bool bCommit);
  // True while a value editor is open (no gesture starts then).
  bool IsValueEditorOpen() const;
  CGesTracker* GetGestureTracker() const { return m_pTrack; }

 private:
  CPhotoDocument& m_doc;
  CTagListHost& m_host;
  mutable wxItemAttr m_attrHeading;
  CGesListEdit* m_pEdit = nullptr;  // the editors and their state (ges_list_edit_wx.cpp)
  CGesTracker* m_pTrack = nullptr;  // the mouse gestures (ges_track_wx.cpp)
};
