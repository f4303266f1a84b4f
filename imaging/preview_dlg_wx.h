// The preview: the picture on the whole primary screen, borderless and top-most, fit
// to the screen or at actual size (dragged with the hand when larger than the screen).
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dialog.h>

#include "imaging/my_image.h"
#include "imaging/preview_state.h"

class CPreviewDlg : public wxDialog {
 public:
  // Commands of the context menu (32796 to 32798), at ids below the toolkit's limit
  // of 32767.
  enum { kCmdFit = 32796 - 16384, kCmdActualSize, kCmdClose };

  // Set m_pImage before ShowModal.
  explicit CPreviewDlg(wxWindow* pParent);
  int ShowModal() override;

  CMyImage* m_pImage = nullptr;  // not owned
  CPreviewState m_state;         // mode, offset and drag state
  wxCursor m_hCursor1, m_hCursor2;  // open hand (can drag), closed hand (dragging)

  // The commands: fit (true) or actual size; the same mode again only resets the offset.
  void SelectMode(bool bFit);

 private:
  void UpdateDragState();
  void UpdateCursor();
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnCommand(wxCommandEvent& event);
  wxWindow* m_pCanvas = nullptr;  // fills the window: painting, mouse, focus
  wxBitmap m_bmpFit;  // the fit-mode picture at the client size
};
