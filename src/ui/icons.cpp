#include "ui/icons.h"
