#pragma once

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Frees a test's thread that something holds without a limit, so that the test fails on what
// it measured instead of hanging: when not dismissed within its time, it runs release on a
// thread of its own and remembers that it had to.
class HangBreaker
{
public:
    HangBreaker(std::chrono::milliseconds patience, std::function<void()> release)
        : thread_([this, patience, release] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!dismissed_.wait_for(lock, patience, [this] { return done_; })) {
                  fired_ = true;
                  release();
              }
          })
    {
    }
    ~HangBreaker() { Dismiss(); }
    HangBreaker(const HangBreaker &) = delete;
    HangBreaker &operator=(const HangBreaker &) = delete;

    // Ends the watch; true when the breaker had to free the thread.
    bool Dismiss()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        dismissed_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return fired_;
    }

    // Lets a reader that waits in opening the FIFO at path go on: it then reads an end of file.
    static void OpenFifoForWriting(const QString &path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }

private:
    std::mutex mutex_;
    std::condition_variable dismissed_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};
