// The window's thread in the picture worker's tests: what the worker posts is kept, and
// run when the test says so, once the worker has nothing running any more.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "imaging/picture_worker.h"

class CPostedTasks {
 public:
  // The worker's Post.
  CPictureWorker::Post Post() {
    return [this](std::function<void()> task) {
      std::lock_guard<std::mutex> lock(m_lock);
      m_tasks.push_back(std::move(task));
    };
  }
  // Waits for the worker's decodes to end, then runs what they posted; how many tasks ran.
  size_t RunWhenDone(CPictureWorker& worker) {
    while (worker.Running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return RunAll();
  }
  // Runs what has been posted (a destroyed worker's last tasks included).
  size_t RunAll() {
    std::lock_guard<std::mutex> lock(m_lock);
    const size_t n = m_tasks.size();
    for (auto& task : m_tasks) task();
    m_tasks.clear();
    return n;
  }

 private:
  std::mutex m_lock;
  std::deque<std::function<void()>> m_tasks;
};
