#pragma once

#include <QString>

#include <atomic>
#include <thread>

// A named pipe (FIFO) for tests of code that must not block on one. Opening a pipe for
// reading waits until something opens it for writing; should the code under test do that,
// the pipe is fed a byte after a moment and closed, so the test ends and fails (fed() is
// true) instead of hanging the suite.
class Fifo
{
public:
    explicit Fifo(const QString &path);
    ~Fifo();
    Fifo(const Fifo &) = delete;
    Fifo &operator=(const Fifo &) = delete;

    bool created() const { return m_created; }
    const QString &path() const { return m_path; }
    // Whether a reader was found blocked on the pipe and had to be fed.
    bool fed() const { return m_fed; }

private:
    QString m_path;
    bool m_created = false;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_fed{false};
    std::thread m_feeder;
};
