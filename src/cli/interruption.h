#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGUSR1 into a Qt signal on the main thread (a
// self-pipe), so the command line can cancel its runs, print its reports and leave no adb
// child behind. While an Interruption exists the signals no longer end the process at once.
class Interruption : public QObject
{
    Q_OBJECT
public:
    explicit Interruption(QObject *parent = nullptr);
    ~Interruption() override;

    bool happened() const { return m_happened; }

Q_SIGNALS:
    void requested();

private:
    QSocketNotifier *m_notifier = nullptr;
    bool m_happened = false;
};
