#pragma once

#include <QIODevice>
#include <QString>
#include <QTextStream>

#include <optional>

// Standard output that never refuses a write: once the reader is gone (or the descriptor was
// closed) the rest is dropped and the first reason kept, so the runs go on to their end and
// the exit status can still tell that the report was lost.
class StandardOutput : public QIODevice
{
public:
    static StandardOutput &instance();

    // Standard output was closed before the program started; its descriptor now holds the null
    // device so that no file opened later can take its place and receive the report.
    void noteClosedAtStart() { m_closedAtStart = true; }
    const std::optional<QString> &failure() const { return m_failure; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    StandardOutput() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    void writeAll(const char *data, qint64 length);

    bool m_closedAtStart = false;
    std::optional<QString> m_failure;
};

namespace CommandLine {

// The commands' streams: standard output through StandardOutput, and standard error.
QTextStream &out();
QTextStream &err();

} // namespace CommandLine
