#include "mainwnd/file_list.h"

#include <algorithm>

#include "platform/folder_walk.h"
#include "platform/settings.h"
#include "platform/settings_keys.h"

std::vector<std::string> ListJpegFiles(const std::string& strFolder) {
  std::vector<std::string> names;
  WalkFolder(strFolder, false, [&names](const CWalkEntry& e) {
    if (!e.bFolder && HasPhotoExtension(e.pszName)) names.emplace_back(e.pszName);
    return WalkNext::kContinue;
  });
  std::sort(names.begin(), names.end());
  return names;
}

void CFolderHistory::Add(const std::string& strFolder) {
  m_aItems.insert(m_aItems.begin(), strFolder);
  if (m_aItems.size() > kMaxFolders) m_aItems.resize(kMaxFolders);
}

void CFolderHistory::Load() {
  m_aItems.clear();
  const int nCount = GetSettingInt(setting::kListCount);
  for (int i = 0; i < nCount; ++i) {
    const std::string strKey = NumberedKey(setting::kListItem, i);
    m_aItems.push_back(GetProfileString(setting::kListItem.pszSection, strKey, strKey));
  }
}

void CFolderHistory::Save() const {
  for (size_t i = 0; i < m_aItems.size(); ++i) WriteSettingItem(setting::kListItem, static_cast<int>(i), m_aItems[i]);
  WriteSetting(setting::kListCount, static_cast<int>(m_aItems.size()));
}

CLayoutRect FirstFileListPlacement(const CLayoutRect& rcMain) {
  return {rcMain.Right(), rcMain.y, kFileListFirstWidth, rcMain.h};
}

void CFileListLayout::Resize(int cx, int cy) {
  auto span = [](CLayoutRect& rc, int nLeft, int nRight) {
    rc.x = nLeft;
    rc.w = std::max(0, nRight - nLeft);
  };
  span(rcList, 8, cx - 8);
  rcList.h = std::max(0, cy - 8 - rcList.y);
  span(rcBrowse, cx - 30, cx - 8);
  span(rcFolder, 8, cx - 34);
}
