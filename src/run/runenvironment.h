#pragma once

#include "adb/adbchannel.h"
#include "base/timings.h"
#include "discovery/screen.h"
#include "server/publishedapkfetcher.h"
#include "server/servercheck.h"
#include "server/signerpins.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What a run may use of the world, taken when it is created: it never reads its creator again.
struct RunEnvironment
{
    AdbChannel adb;
    // A fresh look at a screen's current addresses (the connect port appears after pairing).
    std::function<QCoro::Task<std::optional<Screen>>(QString screenId)> lookUpScreen;
    // The signers trusted per server: a published build's signer is checked against it and,
    // once the run succeeds, trusted on first use. Without it nothing is pinned.
    QPointer<SignerPins> signerPins;
    // Shared by the runs of one server, so that they download once.
    QPointer<PublishedApkFetcher> apkFetcher;
    // For a published APK from a server not yet known to answer: the check the run waits for
    // before its first step. Shared by the runs started while it runs.
    std::shared_ptr<ServerCheck> serverCheck;
    Timings timings;
};
