#include "platform/http_first_line.h"

#include <curl/curl.h>

#include <mutex>

namespace {

struct CLineSink {
  std::string strLine;
  size_t nMax = 0;
  bool bDone = false;
};

// Keeps bytes up to the first line feed or the limit; then tells libcurl to stop (a
// return value other than the size handed in ends the transfer).
size_t OnBody(char* p, size_t nSize, size_t nCount, void* pUser) {
  auto* pSink = static_cast<CLineSink*>(pUser);
  const size_t n = nSize * nCount;
  for (size_t i = 0; i < n && !pSink->bDone; ++i) {
    pSink->strLine += p[i];
    if (p[i] == '\n' || pSink->strLine.size() >= pSink->nMax) pSink->bDone = true;
  }
  return pSink->bDone ? 0 : n;
}

// libcurl calls this often while it waits; a non-zero answer ends the transfer.
int OnProgress(void* pUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* pCancel = static_cast<const std::atomic<bool>*>(pUser);
  return pCancel->load() ? 1 : 0;
}

void InitCurlOnce() {
  static std::once_flag s_once;
  std::call_once(s_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CHttpFirstLine HttpGetFirstLine(const std::string& strUrl, const std::string& strAgent, size_t nMaxBytes,
                                const CHttpLimits& limits) {
  CHttpFirstLine result;
  InitCurlOnce();
  CURL* pCurl = curl_easy_init();
  if (!pCurl) return result;
  CLineSink sink;
  sink.nMax = nMaxBytes;
  curl_easy_setopt(pCurl, CURLOPT_URL, strUrl.c_str());
  curl_easy_setopt(pCurl, CURLOPT_USERAGENT, strAgent.c_str());
  curl_easy_setopt(pCurl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(pCurl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT_MS, limits.nConnectMs);
  curl_easy_setopt(pCurl, CURLOPT_TIMEOUT_MS, limits.nTotalMs);
  curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, &sink);
  if (limits.pCancel) {
    curl_easy_setopt(pCurl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(pCurl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(limits.pCancel));
    curl_easy_setopt(pCurl, CURLOPT_NOPROGRESS, 0L);
  }
  CURLcode rc = curl_easy_perform(pCurl);
  curl_easy_cleanup(pCurl);
  // Stopping after the first line ends the transfer with a write error: that is an
  // answer, not a failure.
  result.bOk = rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && sink.bDone);
  if (result.bOk) result.strLine = std::move(sink.strLine);
  return result;
}
