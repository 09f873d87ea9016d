#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QFile;

// The bytes of an APK: a file read at offsets as needed, or bytes already in memory (the
// tests' and the fuzzers' way in). Copies share one open file; reopen() gives a worker thread a
// handle of its own.
class ByteSource
{
public:
    explicit ByteSource(QByteArray bytes);
    // Nothing when the file cannot be opened; *error says why.
    static std::optional<ByteSource> openFile(const QString &path, QString *error);

    qint64 size() const { return m_size; }
    // Exactly length bytes at offset; nothing past the end or when the disk fails.
    std::optional<QByteArray> read(qint64 offset, qint64 length) const;
    bool readInto(qint64 offset, char *buffer, qint64 length) const;
    std::optional<ByteSource> reopen() const;
    QString errorString() const;

private:
    ByteSource() = default;

    QByteArray m_bytes;
    std::shared_ptr<QFile> m_file;
    qint64 m_size = 0;
};
