/*
 * Serves rows on demand to a virtual report list, so texts and heading colours are looked up in
 * the document at paint time and only the row count is stored. Document changes arrive through the
 * observer call, which drops an open editor before the count changes. Right-button gestures and
 * in-place editing are left to two helper handlers that the list owns.
 */
#include "mainwnd/ges_list_wx.h"

#include "document/photo_document.h"
#include "gui/wx_text_wx.h"
#include "mainwnd/ges_list_edit_wx.h"
#include "mainwnd/ges_track_wx.h"
#include "mainwnd/main_table.h"

CGesList::CGesList(CPhotoDocument& doc, CTagListHost& host, wxWindow* pParent, wxWindowID id, const wxPoint& pos,
                   const wxSize& size)
    : wxListCtrl(pParent, id, pos, size,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_EDIT_LABELS | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN),
      m_doc(doc),
      m_host(host) {
  m_attrHeading.SetTextColour(wxColour(255, 255, 100));
  m_attrHeading.SetBackgroundColour(wxColour(50, 150, 100));
  m_pTrack = new CGesTracker(*this);
  m_pEdit = new CGesListEdit(*this);
  m_doc.AddObserver(this);
}

// The editors themselves are children of the list, destroyed with it.
CGesList::~CGesList() {
  // Unregistering comes first, so no change notice can reach the list once its helpers are
  // deleted.
  m_doc.RemoveObserver(this);
  delete m_pEdit;
  delete m_pTrack;
}

void CGesList::OnDocChanged(const CPhotoDocument& doc, unsigned nChanges) {
  // An editor still open belongs to the photo being replaced: its value must not land
  // in a row of the next one.
  if (nChanges & kDocPhoto) EndValueEditor(false);
  if (nChanges & (kDocPhoto | kDocRows)) {
    SetItemCount(static_cast<long>(ShownRowCount(doc)));
    Refresh();
  }
}

wxString CGesList::OnGetItemText(long nItem, long nColumn) const {
  // The sign is tested before the cast, since -1 as size_t would become a huge index.
  const CTableRow* pRow = nItem >= 0 ? m_doc.Row(static_cast<size_t>(nItem)) : nullptr;
  if (!pRow || nColumn < 0 || nColumn > 2) return wxString();
  return Wx(ListCellText(pRow->aText[nColumn]));
}

wxItemAttr* CGesList::OnGetItemAttr(long nItem) const {
  const CTableRow* pRow = nItem >= 0 ? m_doc.Row(static_cast<size_t>(nItem)) : nullptr;
  return pRow && pRow->IsHeading() ? &m_attrHeading : nullptr;
}

std::vector<int> CGesList::GetSelectedRows() const {
  std::vector<int> rows;
  // Starting from -1 makes the search include row 0.
  long n = -1;
  while ((n = GetNextItem(n, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1) rows.push_back(static_cast<int>(n));
  return rows;
}

bool CGesList::EndValueEditor(bool bCommit) { return m_pEdit && m_pEdit->End(bCommit); }
bool CGesList::IsValueEditorOpen() const { return m_pEdit && m_pEdit->IsOpen(); }
