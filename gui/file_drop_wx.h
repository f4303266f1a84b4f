// Files dropped on a window, handed to a function as UTF-8 paths. The function runs
// inside the toolkit's drop callback: one that may show a message box defers its work
// (CallAfter) instead. A target that takes only some drops (one item, one folder) says
// so with an accept test: a refused drop reaches no handler and tells the toolkit so.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/dnd.h>

#include "gui/wx_text_wx.h"
#include "platform/paths.h"

class CPathDrop : public wxFileDropTarget {
 public:
  using Handler = std::function<void(const std::vector<std::string>& paths)>;
  using Accept = std::function<bool(const std::vector<std::string>& paths)>;
  explicit CPathDrop(Handler handler, Accept accept = {})
      : m_handler(std::move(handler)), m_accept(std::move(accept)) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
    std::vector<std::string> paths;
    for (const wxString& f : files) paths.push_back(Utf8(f));
    if (m_accept && !m_accept(paths)) return false;
    m_handler(paths);
    return true;
  }

  // The accept test of a target that takes exactly one item.
  static bool OneItem(const std::vector<std::string>& paths) { return paths.size() == 1; }
  // The accept test of a target that takes exactly one existing folder.
  static bool OneFolder(const std::vector<std::string>& paths) {
    return paths.size() == 1 && ClassifyPath(paths[0]) == PathKind::kFolder;
  }

 private:
  Handler m_handler;
  Accept m_accept;
};
