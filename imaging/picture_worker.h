// The sharp picture of a photo, decoded on a worker thread while the window shows a
// stand-in (a thumbnail, or nothing), and handed to the window's thread when it is
// ready. Only the latest request is delivered: a photo opened after it, or Cancel,
// makes the earlier result go unused, and a JPEG decode still running for it stops at
// its next row. Plain C++: the window gives the function that runs a task on its own
// thread.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/photo_kind.h"
#include "imaging/my_image.h"

class CPictureWorker {
 public:
  // Runs the task on the window's thread (for wx: CallAfter); it may be called from
  // the worker thread.
  using Post = std::function<void(std::function<void()> task)>;
  using Done = std::function<void(CMyImage& sharp)>;

  explicit CPictureWorker(Post post) : m_post(std::move(post)) {}
  // Waits for the decodes still running (their results are dropped).
  ~CPictureWorker();
  CPictureWorker(const CPictureWorker&) = delete;
  CPictureWorker& operator=(const CPictureWorker&) = delete;

  // Decodes the picture reduced for a box of w × h (LoadSharpPicture) and then runs
  // done with it on the window's thread, unless Start or Cancel was called again
  // first. A picture that cannot be decoded is not delivered. Call on the window's thread.
  void Start(const std::string& strPath, PhotoKind kind, unsigned nExifOrientation, int nBoxW, int nBoxH, Done done);
  // No result of an earlier Start is delivered any more.
  void Cancel() { ++*m_pGeneration; }
  // Decodes still running (started and not yet finished).
  size_t Running();
  // Decodes that ended early, without a picture, because a newer Start or a Cancel
  // came while they ran.
  unsigned Stopped() const { return m_pStopped->load(); }

 private:
  Post m_post;
  // Changed on the window's thread only; the workers read it to stop early, the
  // tasks to drop a stale result.
  std::shared_ptr<std::atomic<unsigned>> m_pGeneration = std::make_shared<std::atomic<unsigned>>(0);
  std::shared_ptr<std::atomic<unsigned>> m_pStopped = std::make_shared<std::atomic<unsigned>>(0);
  std::vector<std::future<void>> m_running;
};
