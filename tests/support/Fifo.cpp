#include "Fifo.h"

#include <QFile>

#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Fifo::Fifo(const QString &path) : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    m_created = ::mkfifo(name.constData(), 0600) == 0;
    if (!m_created)
        return;
    std::signal(SIGPIPE, SIG_IGN); // a reader that closes first must not end the test
    m_feeder = std::thread([this, name] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        while (!m_done) {
            // Opens only while a reader holds the pipe open, that is, while one is blocked.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_fed = true;
                [[maybe_unused]] const auto written = ::write(fd, "x", 1);
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

Fifo::~Fifo()
{
    m_done = true;
    if (m_feeder.joinable())
        m_feeder.join();
    QFile::remove(m_path);
}
