// Files dropped on a window, handed to a function as UTF-8 paths. The function runs
// inside the toolkit's drop callback: one that may show a message box defers its work
// (CallAfter) instead.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/dnd.h>

#include "gui/wx_text_wx.h"

class CPathDrop : public wxFileDropTarget {
 public:
  using Handler = std::function<void(const std::vector<std::string>& paths)>;
  explicit CPathDrop(Handler handler) : m_handler(std::move(handler)) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
    std::vector<std::string> paths;
    for (const wxString& f : files) paths.push_back(Utf8(f));
    m_handler(paths);
    return true;
  }

 private:
  Handler m_handler;
};
