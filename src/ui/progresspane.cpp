#include "ui/progresspane.h"
