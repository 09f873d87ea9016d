#pragma once

#include <QFileDevice>
#include <QString>

namespace FileWrite {

// Writes all `length` bytes or says why not, in the system's own words ("No space left on
// device"). A write that stops short sets no error of its own: the rest is tried again,
// and the call that fails outright is the one that carries the reason. Meant for a device
// opened Unbuffered, so that nothing is left to fail later in a flush.
inline bool all(QFileDevice &file, const char *data, qint64 length, QString *error)
{
    while (length > 0) {
        const qint64 written = file.write(data, length);
        if (written <= 0) {
            if (error)
                *error = file.errorString();
            return false;
        }
        data += written;
        length -= written;
    }
    return true;
}

} // namespace FileWrite
