/*
 * Turns an errno into a reason for the user. DescribeWriteError tries the fixed table first, then
 * looks at the folder on disk for permission and missing-path errors, and otherwise gives the bare
 * number. The folder is examined when the text is made, not when the write failed.
 */
#include "platform/write_error.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

const char* const kAttributesRefusedText =
    "ファイルシステムが受け付けなかったため、一部の拡張属性（タグ、コメント、アクセス権の設定）を書き換えたファイルに引き継げませんでした。";

namespace {

struct CErrorText {
  int nError;
  const char* pszText;
};

// Errors whose reason does not depend on the path.
const CErrorText kErrorTexts[] = {
    {EWOULDBLOCK, "他のプログラムがこのファイルに書き込んでいます。しばらくしてからやり直してください。"},
    {EROFS, "読み取り専用のドライブです。"},
    {ENOSPC, "ディスクの空き容量が足りません。"},
    {EDQUOT, "ディスクの使用量の上限に達しています。"},
    {EINVAL, "Exif情報を書き込めるJPEGファイルではありません。"},
    {EFBIG, "Exif情報が大きすぎて書き込めません。"},
    {EBADMSG, "ファイルの作りが壊れているため、Exif情報を書き込めません。"},
    {ENOTSUP, "このファイルにはExif情報を入れる場所がありません（JPEG XLのコードストリームだけのファイルなど）。"},
    {ENAMETOOLONG, "ファイル名が長すぎます。"},
    {EISDIR, "同じ名前のフォルダがあります。"},
    {ENXIO, "通常のファイルではありません。"},
    {EIO, "ディスクの読み書きに失敗しました。"},
};

// "/pics/a.jpg" gives "/pics", "/a.jpg" gives "/" and "a.jpg" gives ".", so the result can be
// passed to stat in each case.
std::string FolderOf(const std::string& strPath) {
  size_t slash = strPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : strPath.substr(0, slash);
}

}  // namespace

std::string DescribeWriteError(const std::string& strPath, int nError) {
  if (nError == 0) return std::string();
  for (const CErrorText& e : kErrorTexts)
    if (e.nError == nError) return e.pszText;
  const std::string strFolder = FolderOf(strPath);
  struct stat st;
  const bool bFolder = stat(strFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  switch (nError) {
    case EACCES:
    case EPERM:
      // The folder is blamed when it exists but refuses writing. If it is writable, or stat cannot
      // reach it, the message speaks of the file.
      if (bFolder && access(strFolder.c_str(), W_OK) != 0) return "フォルダに書き込む権限がありません。";
      return "ファイルに書き込む権限がありません。";
    case ENOENT:
    case ENOTDIR:
      // A folder part that is really a file also leaves bFolder false, so it is reported as a
      // missing folder.
      return bFolder ? "ファイルが見つかりません。" : "フォルダが見つかりません。";
    default:
      return "書き込めませんでした (エラー番号 " + std::to_string(nError) + ")。";
  }
}

std::string MakeWriteErrorText(const std::string& strPath, int nError) {
  std::string s = "書き込みエラー";
  std::string strReason = DescribeWriteError(strPath, nError);
  if (!strReason.empty()) s += "\r\n\r\n" + strReason;
  return s;
}
