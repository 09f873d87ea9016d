#include "ui/screenlistpane.h"
