/*
 * Runs each decode in its own std::async thread and passes the picture back through the post
 * function. Start and Cancel raise a shared generation counter; a decode whose number no longer
 * matches is stale and its picture goes unused.
 */
#include "imaging/picture_worker.h"

#include <chrono>

#include "imaging/photo_picture.h"

CPictureWorker::~CPictureWorker() {
  // Cancelling first lets running decodes stop early, which shortens the wait.
  Cancel();
  for (std::future<void>& f : m_running) f.wait();
}

size_t CPictureWorker::Running() {
  std::erase_if(m_running, [](std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  return m_running.size();
}

void CPictureWorker::Start(const std::string& strPath, PhotoKind kind, unsigned nExifOrientation, int nBoxW, int nBoxH,
                           Done done) {
  Running();  // forget the finished ones
  const unsigned nMine = ++*m_pGeneration;
  // Local copies keep the counters alive for a posted task that outlives this object.
  std::shared_ptr<std::atomic<unsigned>> pGeneration = m_pGeneration;
  std::shared_ptr<std::atomic<unsigned>> pStopped = m_pStopped;
  Post post = m_post;
  m_running.push_back(std::async(std::launch::async, [=]() {
    auto sharp = std::make_shared<CMyImage>();
    const auto stale = [&pGeneration, nMine]() { return pGeneration->load() != nMine; };
    if (!LoadSharpPicture(*sharp, strPath, kind, nExifOrientation, nBoxW, nBoxH, stale)) {
      if (stale()) ++*pStopped;
      return;
    }
    if (stale()) return;
    post([pGeneration, nMine, sharp, done]() {
      // Checked again because a newer Start may have come while the task was queued.
      if (pGeneration->load() == nMine) done(*sharp);
    });
  }));
}
