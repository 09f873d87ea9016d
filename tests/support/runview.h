#pragma once

#include "setup/setupmodel.h"

#include <optional>

// The newest run of a model, as the window would show it after "Set up": tests of the core
// read a run's steps, transcript and result through these.
namespace RunView {

inline ProvisioningRun *latest(const SetupModel &model)
{
    return model.runQueue()->runs().isEmpty() ? nullptr : model.runQueue()->runs().last();
}

inline QList<Step> steps(const SetupModel &model)
{
    const ProvisioningRun *run = latest(model);
    return run ? run->steps() : QList<Step>();
}

inline QString log(const SetupModel &model)
{
    const ProvisioningRun *run = latest(model);
    return run ? run->log() : QString();
}

inline bool busy(const SetupModel &model)
{
    const ProvisioningRun *run = latest(model);
    return run && !run->isFinished();
}

inline std::optional<QString> resultMessage(const SetupModel &model)
{
    const ProvisioningRun *run = latest(model);
    return run ? run->resultMessage() : std::nullopt;
}

inline bool resultIsSuccess(const SetupModel &model)
{
    const ProvisioningRun *run = latest(model);
    return run && run->succeeded();
}

inline std::optional<QString> activeScreenLabel(const SetupModel &model)
{
    const ProvisioningRun *run = latest(model);
    return run ? std::optional(run->heading()) : std::nullopt;
}

} // namespace RunView
