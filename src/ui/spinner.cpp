#include "ui/spinner.h"
