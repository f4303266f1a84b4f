// One HTTP GET that reads only the first line of the response body (the update check's
// answer). libcurl does the transfer: no automatic redirects, the proxy taken from the
// usual environment variables (http_proxy, https_proxy, no_proxy), and time limits for
// the connection and for the whole request, so a server that never answers cannot hold
// the caller for long. The body is read up to its first line feed or nMaxBytes bytes,
// whichever comes first, and the transfer is cut there: an endless body costs nothing.
#pragma once

#include <atomic>
#include <string>

struct CHttpLimits {
  long nConnectMs = 10000;  // to set up the connection
  long nTotalMs = 20000;    // for the whole request, connection included
  // When set, the request gives up soon after the flag turns true (a closed window).
  const std::atomic<bool>* pCancel = nullptr;
};

struct CHttpFirstLine {
  bool bOk = false;   // the request was sent and a response came back
  std::string strLine;  // the body's first bytes: up to and including the first "\n"
};

// GET strUrl with the agent name. bOk is false when the server could not be reached, the
// request failed or a time limit ran out; a response of any status counts as an answer.
CHttpFirstLine HttpGetFirstLine(const std::string& strUrl, const std::string& strAgent, size_t nMaxBytes,
                                const CHttpLimits& limits = CHttpLimits());
