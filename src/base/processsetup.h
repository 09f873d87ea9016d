#pragma once

// First thing in main(), for both programs: SIGPIPE ignored, so that a reader that went away
// fails a write instead of ending the process; closed standard descriptors reopened on the null
// device, so that no file opened later becomes standard output. `stdoutWasClosed`, when given,
// says whether standard output was one of them.
namespace ProcessSetup {

void prepare(bool *stdoutWasClosed = nullptr);

} // namespace ProcessSetup
