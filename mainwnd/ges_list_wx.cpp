// CGesList: the virtual tag list of the main window. It keeps only an item count; the
// texts come from the window's row tables, heading rows are drawn yellow on green.
#include "app/wx_text_wx.h"
#include "mainwnd/main_table.h"
#include "mainwnd/tagmira_dlg_wx.h"

CGesList::CGesList(CTagmiraDlg* pOwner, wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(pParent, id, pos, size,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_EDIT_LABELS | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN),
      m_pOwner(pOwner) {
  m_attrHeading.SetTextColour(wxColour(255, 255, 100));
  m_attrHeading.SetBackgroundColour(wxColour(50, 150, 100));
  BindEditHooks();
}

CGesList::~CGesList() { ReleaseEditHooks(); }

wxString CGesList::OnGetItemText(long nItem, long nColumn) const {
  const CReportTable& t = m_pOwner->GetTable();
  if (nItem < 0 || nColumn < 0 || nColumn > 2 || static_cast<size_t>(nItem) >= t.GetRowCount()) return wxString();
  return Wx(CutToBuffer(t.m_aColText[nColumn][nItem], kListTextBuffer));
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
