#include "ui/manualsheet.h"
