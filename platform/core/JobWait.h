#pragma once
// The window's thread waiting for jobs that hand their end back to it (a queued call from the
// job's own thread): the event loop runs, so those calls arrive, until the jobs are done or the
// time is up. A job that ends calls `wake`, so the wait looks again at once.
#include <functional>

class QEventLoop;

namespace platform {

class JobWait {
public:
    // True when `busy` turned false within `ms` milliseconds.
    bool waitWhile(const std::function<bool()> &busy, int ms);
    void wake();

private:
    QEventLoop *m_loop = nullptr;
};

} // namespace platform
