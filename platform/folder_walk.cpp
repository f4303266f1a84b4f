#include "platform/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/abort.h"
#include "platform/paths.h"

namespace {

struct CFolderId {
  dev_t dev;
  ino_t ino;
};

class CDirHandle {
 public:
  explicit CDirHandle(const std::string& strPath) : m_p(opendir(strPath.c_str())) {}
  ~CDirHandle() {
    if (m_p) closedir(m_p);
  }
  CDirHandle(const CDirHandle&) = delete;
  CDirHandle& operator=(const CDirHandle&) = delete;
  DIR* get() const { return m_p; }

 private:
  DIR* m_p;
};

bool IsDotEntry(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// True when strPath (with no trailing "/") is strRoot or lies below it; both are real
// paths.
bool IsInside(const std::string& strPath, const std::string& strRoot) {
  if (strRoot == "/") return true;
  return strPath.compare(0, strRoot.size(), strRoot) == 0 &&
         (strPath.size() == strRoot.size() || strPath[strRoot.size()] == '/');
}

class CWalker {
 public:
  CWalker(bool bSubFolders, const WalkVisitor& visit, std::string strRealRoot)
      : m_bSub(bSubFolders), m_visit(visit), m_strRealRoot(std::move(strRealRoot)) {}

  bool Walk(const std::string& strPrefix) {
    CDirHandle dir(strPrefix);
    if (!dir.get()) return false;
    struct stat st;
    if (fstat(dirfd(dir.get()), &st) != 0) return false;
    m_chain.push_back({st.st_dev, st.st_ino});
    std::string strEntry;
    while (struct dirent* e = readdir(dir.get())) {
      if (PollAbort()) break;
      if (IsDotEntry(e->d_name)) continue;
      strEntry.assign(strPrefix).append(e->d_name);
      CFolderId id{};
      bool bLink = false;
      const bool bFolder = IsFolder(dirfd(dir.get()), e, id, bLink);
      if (bFolder && m_bSub && !IsOnChain(id) && (!bLink || LeadsInside(strEntry))) Walk(strEntry + "/");
      if (m_visit(CWalkEntry{strEntry, e->d_name, bFolder}) == WalkNext::kEndLevel) break;
    }
    m_chain.pop_back();
    return true;
  }

 private:
  // A folder, or a link that leads to one; the type the directory entry gives saves a
  // status call for everything but links and file systems that keep no type.
  // bLink: it is a symbolic link.
  bool IsFolder(int fdDir, const struct dirent* e, CFolderId& id, bool& bLink) const {
    if (e->d_type != DT_DIR && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) return false;
    struct stat st;
    bLink = e->d_type == DT_LNK;
    if (e->d_type == DT_UNKNOWN && fstatat(fdDir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) bLink = S_ISLNK(st.st_mode);
    if (fstatat(fdDir, e->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode)) return false;
    id = {st.st_dev, st.st_ino};
    return true;
  }

  // A link is followed only into the folder the walk was given: a link such as
  // "up -> .." must not take a job to photos outside it.
  bool LeadsInside(const std::string& strLink) const {
    if (m_strRealRoot.empty()) return false;
    char* pReal = realpath(strLink.c_str(), nullptr);
    if (!pReal) return false;
    const bool bInside = IsInside(pReal, m_strRealRoot);
    free(pReal);
    return bInside;
  }

  bool IsOnChain(const CFolderId& id) const {
    for (const CFolderId& c : m_chain)
      if (c.dev == id.dev && c.ino == id.ino) return true;
    return false;
  }

  bool m_bSub;
  const WalkVisitor& m_visit;
  std::string m_strRealRoot;  // the given folder after following links; "" when unknown
  std::vector<CFolderId> m_chain;  // the folders being walked, outermost first
};

}  // namespace

bool WalkFolder(const std::string& strFolder, bool bSubFolders, const WalkVisitor& visit) {
  const std::string strPrefix = FolderPrefix(strFolder);
  std::string strRealRoot;
  if (bSubFolders) {
    if (char* pReal = realpath(strPrefix.c_str(), nullptr)) {
      strRealRoot = pReal;
      free(pReal);
    }
  }
  CWalker walker(bSubFolders, visit, std::move(strRealRoot));
  return walker.Walk(strPrefix);
}

bool HasPhotoExtension(const std::string& strName) {
  const size_t dot = strName.find_last_of('.');
  if (dot == std::string::npos) return false;
  const size_t n = strName.size() - dot - 1;
  for (const char* ext : kPhotoExtensions) {
    if (std::strlen(ext) != n) continue;
    size_t i = 0;
    while (i < n && (strName[dot + 1 + i] | 0x20) == ext[i]) ++i;
    if (i == n) return true;
  }
  return false;
}

bool IsEmptyFolder(const std::string& strFolder) {
  CDirHandle dir(strFolder);
  if (!dir.get()) return false;
  while (const dirent* e = readdir(dir.get())) {
    if (!IsDotEntry(e->d_name)) return false;
  }
  return true;
}

bool HasJpegExtension(const std::string& strName) {
  size_t dot = strName.find_last_of('.');
  if (dot == std::string::npos) return false;
  const size_t n = strName.size() - dot - 1;
  if (n != 3 && n != 4) return false;
  char ext[5] = {0, 0, 0, 0, 0};
  for (size_t i = 0; i < n; ++i) {
    char c = strName[dot + 1 + i];
    ext[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return std::strcmp(ext, "jpg") == 0 || std::strcmp(ext, "jpeg") == 0;
}
