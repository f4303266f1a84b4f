/*
 * Turns a failure code into one line of text and prints it on standard error. JobFailureText looks
 * the code up in a table and appends the subject and the reason; PrintJobFailure adds the
 * program's prefix.
 */
#include "platform/job_failure.h"

#include <cstdio>

namespace {

struct CFailureWords {
  JobFailure failure;
  const char* pszWords;
};

// Looked up by value, so the order of the rows is free; a JobFailure without a row gets the
// general words JobFailureText starts with.
const CFailureWords kFailureWords[] = {
    {JobFailure::kMissingArguments, "引数が足りません"},
    {JobFailure::kUnknownOption, "不明なオプションです"},
    {JobFailure::kExtraArgument, "余分な引数です"},
    {JobFailure::kTargetMissing, "ファイルまたはフォルダがありません"},
    {JobFailure::kFileMissing, "ファイルがありません"},
    {JobFailure::kFolderMissing, "フォルダがありません"},
    {JobFailure::kCannotRead, "ファイルを読み込めません"},
    {JobFailure::kNotAPhoto, "JPEG / TIFF ファイルではありません"},
    {JobFailure::kNoExif, "Exif情報がありません"},
    {JobFailure::kReadOnly, "読み取り専用のため書き込めません"},
    {JobFailure::kBusy, "他のプログラムが書き込み中です"},
    {JobFailure::kCannotWrite, "書き込めません"},
    {JobFailure::kTemplateUnreadable, "テンプレートを読み込めません"},
    {JobFailure::kReportTooLarge, "レポートが大きすぎます (64 MiB 超)"},
    {JobFailure::kOutputIsTarget, "出力先が対象の写真と同じです"},
    {JobFailure::kUnknownTagId, "変更できないタグ ID です (10E 10F 110 131 13B 9C9B-9C9F)"},
    {JobFailure::kBadValue, "このタグに書き込めない値です"},
    {JobFailure::kBadRowsEntry, "--rows の行番号が正しくありません"},
    {JobFailure::kBackupFailed, "バックアップを作成できません"},
    {JobFailure::kOutOfMemory, "メモリが足りません"},
};

}  // namespace

std::string JobFailureText(JobFailure failure, const std::string& strAbout, const std::string& strReason) {
  std::string s = "処理できませんでした";
  for (const CFailureWords& w : kFailureWords)
    if (w.failure == failure) s = w.pszWords;
  if (!strAbout.empty()) s += ": " + strAbout;
  if (!strReason.empty()) {
    std::string r = strReason;
    const std::string kPeriod = "。";
    // One closing "。" is dropped so that it does not end up before the parenthesis: "容量不足。" is
    // added as " (容量不足)". The mark takes several bytes in UTF-8, hence the comparison by its size.
    if (r.size() >= kPeriod.size() && r.compare(r.size() - kPeriod.size(), kPeriod.size(), kPeriod) == 0)
      r.erase(r.size() - kPeriod.size());
    s += " (" + r + ")";
  }
  return s;
}

void PrintJobFailure(JobFailure failure, const std::string& strAbout, const std::string& strReason) {
  // The text goes in as an argument, not as the format, so a "%" in a path prints as it is.
  fprintf(stderr, "tagmira: %s\n", JobFailureText(failure, strAbout, strReason).c_str());
  fflush(stderr);
}
