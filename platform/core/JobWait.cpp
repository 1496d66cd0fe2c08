#include "core/JobWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace platform {

bool JobWait::waitWhile(const std::function<bool()> &busy, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (busy()) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        QEventLoop loop;
        QEventLoop *before = std::exchange(m_loop, &loop);
        QTimer::singleShot(int(std::min<qint64>(left, 1000)), &loop, &QEventLoop::quit);
        loop.exec();
        m_loop = before;
    }
    return true;
}

void JobWait::wake()
{
    if (m_loop)
        m_loop->quit();
}

} // namespace platform
