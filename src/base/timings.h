#pragma once

#include <chrono>

// Waits of the workflow; tests shorten them, the defaults are the product's.
struct Timings
{
    std::chrono::milliseconds attemptDelay{1500}; // between looks for the connect port
    std::chrono::milliseconds passDelay{3000};    // between discovery passes
    std::chrono::milliseconds killGrace{3000};    // SIGTERM to SIGKILL for overrunning adb
    double timeLimitScale = 1.0;                  // applied to every adb command's time limit
    std::chrono::milliseconds portLook{2000};     // a look at a pairing address after an unclear refusal
    std::chrono::milliseconds trackerRestart{1000};       // before `adb track-devices` is started again,
    std::chrono::milliseconds trackerRestartLongest{30000}; // doubled each time it ends without a list
    std::chrono::milliseconds systemBusAnswer{2000};        // for the system bus's daemon, before Avahi is given up
};
