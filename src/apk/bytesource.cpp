#include "apk/bytesource.h"

#include <QFile>

#include <cstring>

ByteSource::ByteSource(QByteArray bytes)
    : m_bytes(std::move(bytes))
    , m_size(m_bytes.size())
{
}

std::optional<ByteSource> ByteSource::openFile(const QString &path, QString *error)
{
    auto file = std::make_shared<QFile>(path);
    // Unbuffered: reads are large and at scattered offsets, Qt's buffer would only copy.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file->errorString();
        return std::nullopt;
    }
    ByteSource source;
    source.m_size = file->size();
    source.m_file = std::move(file);
    return source;
}

bool ByteSource::readInto(qint64 offset, char *buffer, qint64 length) const
{
    if (offset < 0 || length < 0 || offset > m_size || length > m_size - offset)
        return false;
    if (!m_file) {
        std::memcpy(buffer, m_bytes.constData() + offset, size_t(length));
        return true;
    }
    if (!m_file->seek(offset))
        return false;
    qint64 done = 0;
    while (done < length) {
        const qint64 got = m_file->read(buffer + done, length - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

std::optional<ByteSource> ByteSource::reopen() const
{
    if (!m_file)
        return *this;
    return openFile(m_file->fileName(), nullptr);
}

std::optional<QByteArray> ByteSource::read(qint64 offset, qint64 length) const
{
    if (offset < 0 || length < 0 || offset > m_size || length > m_size - offset)
        return std::nullopt;
    if (!m_file)
        return m_bytes.mid(offset, length);
    QByteArray bytes(length, Qt::Uninitialized);
    if (!readInto(offset, bytes.data(), length))
        return std::nullopt;
    return bytes;
}

QString ByteSource::errorString() const { return m_file ? m_file->errorString() : QString(); }
