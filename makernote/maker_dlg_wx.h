// The maker-note viewer "メーカーノート": a read-only hex dump control that paints
// everything itself (CDumpEditCtrl, over the headless CDumpModel) in a dialog.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/window.h>

#include "makernote/dump_model.h"

class CDumpEditCtrl : public wxWindow {
 public:
  CDumpEditCtrl(wxWindow* pParent, wxWindowID nId, const wxPoint& pos, const wxSize& size);

  // Replaces the font (point size in tenths) and measures a cell; false, cells as they
  // were, when the font cannot be made. Call before SetData.
  bool SetDumpFont(int nPointSize10, const char* pszFaceUtf8);
  // Copies the bytes, shows them from the top and sets up the scroll bar; false,
  // nothing changed, for 0 bytes.
  bool SetData(const uint8_t* pData, int nSize);

  CDumpModel m_model;
  wxFont m_font;
  int m_cxChar = 8;
  int m_cyLine = 16;

 private:
  void UpdateLines();
  void UpdateScrollBar();
  // After a scroll or move: the scroll bar follows the top line, the window repaints.
  void Changed();
  std::optional<CDumpHit> HitAt(const wxPoint& pt) const;
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnScroll(wxScrollWinEvent& event);

  bool m_bFocus = false;
  bool m_bDragPending = false;  // left button down on a byte, no drag yet
  bool m_bDragging = false;
  wxPoint m_ptDown;
  CDumpHit m_hitDown;
};

class CMakerDlg : public wxDialog {
 public:
  enum { kIdDump = 1077 };
  explicit CMakerDlg(wxWindow* pParent);

  // The caller's copy of the maker note; the control takes its own copy when the
  // dialog opens and this one is released.
  std::vector<uint8_t> m_aMakerNote;
  int ShowModal() override;

  CDumpEditCtrl* m_pDump = nullptr;
};
