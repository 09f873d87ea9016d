#include "ui/textstyles.h"
