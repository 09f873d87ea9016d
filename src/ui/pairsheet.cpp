#include "ui/pairsheet.h"
