#include "cli/terminalqr.h"
