#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// The stream `adb track-devices` writes: each time the server's device list changes, the
// whole list again, as four hexadecimal digits giving its length in bytes, then the list
// ("SERIAL\tSTATE\n" lines). Bytes go in as they arrive; whole lists come out.
class TrackedDeviceLists
{
public:
    // The lists completed by `bytes`, oldest first; nothing when the stream does not
    // follow that form (from then on every call returns nothing).
    std::optional<QList<QByteArray>> feed(const QByteArray &bytes);

private:
    QByteArray m_pending;
    bool m_broken = false;
};
