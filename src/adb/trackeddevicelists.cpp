#include "adb/trackeddevicelists.h"

#include <algorithm>
#include <cctype>

std::optional<QList<QByteArray>> TrackedDeviceLists::feed(const QByteArray &bytes)
{
    if (m_broken)
        return std::nullopt;
    m_pending += bytes;
    QList<QByteArray> lists;
    qsizetype at = 0;
    while (m_pending.size() - at >= 4) {
        const QByteArray digits = m_pending.mid(at, 4);
        bool ok = std::all_of(digits.cbegin(), digits.cend(), [](char c) { return std::isxdigit(uchar(c)); });
        const qsizetype length = ok ? digits.toLongLong(&ok, 16) : 0;
        if (!ok) {
            m_broken = true;
            m_pending.clear();
            return std::nullopt;
        }
        if (m_pending.size() - at - 4 < length)
            break;
        lists << m_pending.mid(at + 4, length);
        at += 4 + length;
    }
    m_pending.remove(0, at);
    return lists;
}
