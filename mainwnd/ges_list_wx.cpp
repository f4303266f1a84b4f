#include "mainwnd/ges_list_wx.h"

#include "gui/wx_text_wx.h"
#include "mainwnd/ges_list_edit_wx.h"
#include "mainwnd/ges_track_wx.h"
#include "mainwnd/main_table.h"
#include "mainwnd/tagmira_dlg_wx.h"

CGesList::CGesList(CTagmiraDlg* pOwner, wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(pParent, id, pos, size,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_EDIT_LABELS | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN),
      m_pOwner(pOwner) {
  m_attrHeading.SetTextColour(wxColour(255, 255, 100));
  m_attrHeading.SetBackgroundColour(wxColour(50, 150, 100));
  m_pTrack = new CGesTracker(*this);
  m_pEdit = new CGesListEdit(*this);
}

// The editors themselves are children of the list, destroyed with it.
CGesList::~CGesList() {
  delete m_pEdit;
  delete m_pTrack;
}

wxString CGesList::OnGetItemText(long nItem, long nColumn) const {
  const CReportTable& t = m_pOwner->GetTable();
  if (nItem < 0 || nColumn < 0 || nColumn > 2 || static_cast<size_t>(nItem) >= t.GetRowCount()) return wxString();
  return Wx(ListCellText(t.m_aColText[nColumn][nItem]));
}

wxItemAttr* CGesList::OnGetItemAttr(long nItem) const {
  const CReportTable& t = m_pOwner->GetTable();
  if (nItem < 0 || static_cast<size_t>(nItem) >= t.GetRowCount()) return nullptr;
  return t.m_aRowKind[nItem] == kRowHeading ? &m_attrHeading : nullptr;
}

std::vector<int> CGesList::GetSelectedRows() const {
  std::vector<int> rows;
  long n = -1;
  while ((n = GetNextItem(n, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1) rows.push_back(static_cast<int>(n));
  return rows;
}

bool CGesList::EndValueEditor(bool bCommit) { return m_pEdit && m_pEdit->End(bCommit); }
bool CGesList::IsValueEditorOpen() const { return m_pEdit && m_pEdit->IsOpen(); }
