#include "cli/commandline.h"

namespace CommandLine {
bool wantsHeadless(const QStringList &arguments) { return arguments.size() > 1; }
int run(const QStringList &) { return 2; }
} // namespace CommandLine
